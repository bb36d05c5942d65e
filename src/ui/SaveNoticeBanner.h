// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Signal.h"
#include "platform/ui/Text.h"

// Keeps the player told while progress cannot be saved: from the moment a write fails until one
// succeeds again, `panel` is shown with "Progress can't be saved: <reason>" in `label`. Put it
// on an object that is active from the start (the canvas, say), with `panel` a child of its own,
// shown over everything else; it needs nothing but those two fields.
class SaveNoticeBanner final : public hr::Behaviour<SaveNoticeBanner> {
 public:
  hr::Ref<hr::SceneObject> panel;
  hr::Ref<hr::Text> label;

  SaveNoticeBanner() = default;
  // A copy listens for itself once it wakes.
  SaveNoticeBanner(const SaveNoticeBanner& other)
      : Behaviour(other), panel(other.panel), label(other.label) {}

  void OnCreate() override;  // shows the notice of the moment and listens for its changes
  void OnDestroyed() override;
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  void Show(const std::string& notice);

  hr::Connection listening_;
};
