// SPDX-License-Identifier: MIT
#pragma once

#include "gameplay/SectionType.h"
#include "gameplay/WalkType.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

// The root of a section template and of every piece copied from one.
class SectionGround final : public hr::Behaviour<SectionGround> {
 public:
  int SectionId = 0;
  SectionType Type = SectionType::Plain;
  hr::Ref<hr::SceneObject> StartPoint;  // entry marker; the piece's own origin is its entry
  hr::Ref<hr::SceneObject> EndPoint;    // the next piece is placed at this marker
  hr::Ref<hr::SceneObject> Background;  // optional decoration

  // The movement mode the piece demands; computed once per object and cached.
  WalkType walkType();
  void HasBackground();

  // At creation: a piece hides its decoration until the level controller shows it.
  void OnCreate() override;
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  bool isDirty = false;
  WalkType knowType = WalkType::Crawl;
};
