// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace hr {

// The notch helper that a phone's platform layer offers, as the game reaches it through the
// Java bridge: make one, ask it to gather, then poll its answer, which stays empty for the
// first frames after the gather, as a real helper's does while the window is laid out. The
// answer is the configured string: "0" (no notch) unless a device profile says otherwise,
// e.g. "1_0,0,1080,80".
class NotchHelper final {
 public:
  static constexpr std::int64_t kFramesUntilReady = 3;
  static constexpr const char* kNoNotch = "0";

  NotchHelper();

  void Gather();
  // Empty until kFramesUntilReady frames after the gather, then the configured answer.
  std::string GetNotchInfo() const;

  // The answer of helpers from now on.
  static void Configure(std::string answer);
  static const std::string& configuredAnswer();
  // How many helpers were made and how often one was asked, for tests.
  static int helpersMade();
  static int gathers();
  // Back to "0" and no helpers (tests).
  static void Reset();

 private:
  std::int64_t gatheredAt_ = -1;  // frame of the gather; -1 before it
};

}  // namespace hr
