// SPDX-License-Identifier: MIT
#include "gameplay/SectionGround.h"

// Derives the demanded mode from the section's type on first call and keeps it, while the
// decoration stays hidden from creation until HasBackground shows it.
WalkType SectionGround::walkType() {
  // True here means already worked out, so a Type changed after the first call has no effect.
  if (isDirty) return knowType;
  switch (Type) {
    case SectionType::Plain:
      knowType = WalkType::Crawl;
      break;
    case SectionType::NarrowGround:
      knowType = WalkType::LeftCoverSneak;
      break;
    case SectionType::Rope:
      knowType = WalkType::Rope;
      break;
    case SectionType::PoliceWatch:
      knowType = WalkType::Sneak;
      break;
    case SectionType::Stairs:
      knowType = WalkType::Climb;
      break;
    default:
      // With knowType's initial value that gives Crawl.
      break;  // the other kinds demand nothing: the cached mode stands
  }
  isDirty = true;
  return knowType;
}

void SectionGround::HasBackground() {
  if (hr::SceneObject* background = Background.get()) background->SetActive(true);
}

void SectionGround::OnCreate() {
  if (hr::SceneObject* background = Background.get()) background->SetActive(false);
}

void SectionGround::VisitRefs(const hr::RefVisitor& visit) {
  visit(StartPoint);
  visit(EndPoint);
  visit(Background);
}
