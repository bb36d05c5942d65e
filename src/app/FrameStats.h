// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace app {

// What --frame-stats prints at exit: how many frames ran, the median and 99th-percentile time
// between one frame's end and the next one's (a window's whole frame, drawing and handing on
// included), and how long after the program's start the first frame was over. Installed last,
// it hears each frame at the very end of it, after the picture went to the window.
class FrameStats final : public hr::EngineSystem {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameStats(Clock::time_point programStart) : start_(programStart) {}

  void Render(hr::Engine&) override;

  std::int64_t frames() const { return frames_; }
  // Milliseconds; 0 with fewer than two frames.
  double medianMillis() const;
  double p99Millis() const;
  // Seconds from the program's start to the end of the first frame; 0 before it.
  double firstFrameSeconds() const;
  // "hushrun: frame stats: ..." as one line.
  void Print(std::ostream& out) const;

 private:
  double Percentile(double share) const;

  Clock::time_point start_;
  Clock::time_point first_{};
  Clock::time_point last_{};
  std::int64_t frames_ = 0;
  std::vector<float> gapsMillis_;  // between consecutive frame ends
};

}  // namespace app
