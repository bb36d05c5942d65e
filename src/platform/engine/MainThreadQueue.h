// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace hr {

// Work that other threads (an SDK's callback thread) hand to the game. Posting is safe from
// any thread; the frame loop drains the queue once per frame on the main thread.
class MainThreadQueue final {
 public:
  void Post(std::function<void()> work);
  // Runs what was posted before the call; work posted while draining waits for the next one.
  std::size_t Drain();
  std::size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace hr
