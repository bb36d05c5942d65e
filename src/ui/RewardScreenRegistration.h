// SPDX-License-Identifier: MIT
#pragma once

#include "common/AdsType.h"
#include "common/Callback.h"
#include "common/EventCenter.h"
#include "platform/engine/Ref.h"

// How the result screens and the chest room take their place: a screen registers as its
// Instance only while the field is empty, hears the rewarded-ad router
// (eGameEvent_AdsWatchFinishGetReward) through its OnFinishWatchAds while it is registered, and
// takes both back at its destruction. A second screen of the kind stays out of both.
template <class Screen>
class RewardScreenRegistration final {
 public:
  // At creation; false when a live screen already holds Instance.
  bool Register(Screen& screen) {
    if (Screen::Instance) return false;
    Screen::Instance = hr::Ref<Screen>(screen);
    registered_ = true;
    EventCenter::AddListener(kEvent, Listener(screen));
    return true;
  }
  // At destruction.
  void Unregister(Screen& screen) {
    if (!registered_) return;
    EventCenter::RemoveListener(kEvent, Listener(screen));
    if (Screen::Instance.get() == &screen) Screen::Instance.Reset();
  }
  bool registered() const { return registered_; }

 private:
  using EventCenter = Tandel::Client::Game::Common::EventCenter;
  static constexpr auto kEvent =
      Tandel::Client::Game::Common::EGameEvent::eGameEvent_AdsWatchFinishGetReward;

  static Callback<AdsType> Listener(Screen& screen) {
    return Callback<AdsType>(screen, &Screen::OnFinishWatchAds);
  }

  bool registered_ = false;  // this one holds Instance, with its listener added
};
