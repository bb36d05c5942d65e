// SPDX-License-Identifier: MIT
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <fmt/format.h>

namespace app {

// The first call only sets a starting point, so n frames leave n - 1 gaps.
void FrameStats::Render(hr::Engine&) {
  const Clock::time_point now = Clock::now();
  if (frames_++ == 0)
    first_ = now;
  else
    gapsMillis_.push_back(std::chrono::duration<float, std::milli>(now - last_).count());
  last_ = now;
}

// The nearest rank: the value that `share` of the frames took at most.
double FrameStats::Percentile(double share) const {
  if (gapsMillis_.empty()) return 0.0;
  // nth_element reorders its input, so it gets a copy and the gaps stay in frame order.
  std::vector<float> sorted = gapsMillis_;
  // Ranks count from 1, the index from 0: 5 gaps at a share of 0.5 give ceil(2.5) = 3, so index 2.
  // The lower bound keeps a share of 0 off index -1.
  const auto rank =
      static_cast<std::size_t>(std::clamp(std::ceil(share * static_cast<double>(sorted.size())),
                                          1.0, static_cast<double>(sorted.size())) -
                               1);
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank),
                   sorted.end());
  return sorted[rank];
}

// With an even count this is the lower of the two middle gaps, not their mean.
double FrameStats::medianMillis() const {
  return Percentile(0.5);
}

double FrameStats::p99Millis() const {
  return Percentile(0.99);
}

double FrameStats::firstFrameSeconds() const {
  return frames_ > 0 ? std::chrono::duration<double>(first_ - start_).count() : 0.0;
}

void FrameStats::Print(std::ostream& out) const {
  out << fmt::format(
      "hushrun: frame stats: {} frames, median {:.4f} ms, 99th percentile {:.4f} ms, first frame "
      "{:.3f} s after the start\n",
      frames_, medianMillis(), p99Millis(), firstFrameSeconds());
  out.flush();
}

}  // namespace app
