// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace hr {

// The game's clocks. Scaled time drives gameplay, delayed calls, routines and tweens;
// unscaled time keeps running while the game is paused (time scale 0).
class Time final {
 public:
  static constexpr float kLongestFrame = 0.25f;      // seconds; a longer frame is clamped
  static constexpr float kFixedStep = 1.0f / 60.0f;  // seconds; headless frame time

  Time() = delete;

  static float frameTime();
  static float rawFrameTime();
  static double time();
  static double rawTime();
  static std::int64_t frameCount();
  static float scale();
  static void setScale(float scale);
  // Why scaled time may stand still apart from the time scale. Each reason is set and cleared
  // on its own, so that one ending never resumes a game that another still holds.
  enum class PauseReason : std::uint8_t {
    Covered,     // a full-screen advertisement is over the game
    Background,  // the game's window lost the focus or was minimised
  };
  // The game sits behind something else: scaled time stands still whatever the time scale, as
  // a phone stops an app that another covers; unscaled time runs on. Apart from the time
  // scale, so that neither undoes the other's pause.
  static bool paused();  // for any reason
  static bool paused(PauseReason reason);
  static void setPaused(PauseReason reason, bool paused);

  // Called by the engine once per frame, before anything else runs.
  static void Advance(float rawDeltaSeconds);
  // Back to frame 0 at time 0 (a new engine).
  static void Reset();
};

}  // namespace hr
