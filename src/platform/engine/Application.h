// SPDX-License-Identifier: MIT
#pragma once

namespace hr {

// Application-wide settings that the game sets and the frame pacer reads.
class Application final {
 public:
  Application() = delete;
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
};

}  // namespace hr
