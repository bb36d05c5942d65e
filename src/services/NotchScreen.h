// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace hr {
class NotchHelper;
}

// Asks the platform's notch helper whether the screen has a notch and how tall it is, and
// publishes the answer in static fields for the top-bar adapter. One fetcher per process: the
// first survives scene changes, every later one removes itself at once.
class NotchScreen final : public hr::Behaviour<NotchScreen> {
 public:
  static inline bool isSafeAreaGet = false;
  static inline std::string notchInfo;
  static inline bool isNotch = false;
  static inline int SafeAreaHeight = 0;

  // Makes the helper and asks it to gather.
  static void InitSafeArea();
  // Polls the helper once a frame until it answers, then parses the answer.
  static hr::Routine SetSafeArea();
  // The answer "flag_left,top,right,bottom[_...]" into isNotch and SafeAreaHeight.
  static void ParseNotchInfo(std::string_view info);

  void OnCreate() override;

  // A fresh process (tests, and a session made again in the same process).
  static void ResetStatics();

 private:
  static inline std::shared_ptr<hr::NotchHelper> _ajc;
};
