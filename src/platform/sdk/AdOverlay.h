// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/AdPolicy.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hr {

class Ad;

// A shown full-screen advertisement: an "Advertisement" card over everything, with a
// countdown and a skip button, then a close button once the countdown has run out. A backdrop
// over the whole screen takes every pointer click while it shows. A rewarded video earns its
// reward when its countdown runs out; skipping before that forfeits it. Headless, the viewer
// of the policy presses the buttons. Counts on unscaled time: a paused game does not stop an
// advertisement, but the game's window in the background does, as a phone holds a video whose
// app another covers, so that the player who comes back still has the rest of it to watch.
class AdOverlay final : public Behaviour<AdOverlay> {
 public:
  static constexpr int kSortingOrder = 30000;            // above every canvas of the game
  static constexpr float kViewerReactionSeconds = 0.5f;  // watch: close after the countdown
  static constexpr float kViewerSkipSeconds = 1.0f;      // close: skip this long after opening

  struct Options {
    std::shared_ptr<Ad> ad;
    float seconds = 3.0f;                  // countdown
    AdOutcome viewer = AdOutcome::Manual;  // Watch, Close or Manual
  };

  // Builds the overlay as a new root object that survives scene changes.
  static AdOverlay& Open(Engine& engine, Options options);

  const std::shared_ptr<Ad>& ad() const { return options_.ad; }
  float remaining() const;
  bool countdownDone() const { return countdownDone_; }
  bool closed() const { return closed_; }
  Button* closeButton() const { return closeButton_.get(); }
  Button* skipButton() const { return skipButton_.get(); }

  // Takes the overlay down; earned tells whether the countdown had run out.
  void Close();

  void OnFrame() override;      // counts down and lets the headless viewer act
  void OnDestroyed() override;  // an overlay torn down unclosed still reports its closing
  void VisitRefs(const RefVisitor& visit) override;

 private:
  void FinishCountdown();
  void ViewerActs();

  Options options_;
  float elapsed_ = 0.0f;
  bool inBackground_ = false;
  bool countdownDone_ = false;
  bool closed_ = false;
  Ref<Text> countdown_;
  Ref<Button> closeButton_;
  Ref<Button> skipButton_;
};

}  // namespace hr
