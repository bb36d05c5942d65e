// SPDX-License-Identifier: MIT
#include "gameplay/StartPreview.h"

#include "gameplay/SectionGround.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

// Keeps one copy of the start piece at the runner's position while the start screen waits. Each
// frame OnFrame checks Wanted afresh: it removes the copy when that fails, leaves one that stands
// in the right place, and otherwise replaces it. The exact position test relies on Place using the
// runner's own position.
void StartPreview::OnFrame() {
  const TestControl* control = level.get();
  if (!control || !Wanted(*control)) {
    Remove();
    return;
  }
  const SimpleRunnerControl* runner = control->Runner.get();
  const hr::SceneObject* piece = piece_.get();
  // The runner never goes back between levels: each start screen stands somewhere new.
  if (piece && runner && piece->transform().position() == runner->transform().position()) return;
  Remove();
  Place(*control);
}

bool StartPreview::Wanted(const TestControl& control) const {
  const hr::SceneObject* start = control.startRoot.get();
  return !control.IsPlay() && start && start->isShown() && control.Runner;
}

void StartPreview::Place(const TestControl& control) {
  const SectionGround* template_ = control.Config().StartPoint.get();
  const SimpleRunnerControl* runner = control.Runner.get();
  if (!template_ || !runner) return;
  // Takes the template's rotation, as TestControl::PlacePiece does, so the preview lies like the
  // real first piece.
  hr::SceneObject& copy = engine().Copy(template_->sceneObject(), runner->transform().position(),
                                        template_->transform().rotation());
  copy.setName("StartPreviewPiece");
  if (SectionGround* placed = copy.Get<SectionGround>()) placed->HasBackground();
  piece_ = hr::Ref<hr::SceneObject>(copy);
}

// Harmless without a copy, so OnFrame calls it freely.
void StartPreview::Remove() {
  if (hr::SceneObject* piece = piece_.get()) engine().DestroyNow(*piece);
  piece_.Reset();
}

void StartPreview::VisitRefs(const hr::RefVisitor& visit) {
  visit(level);
  visit(piece_);
}
