// SPDX-License-Identifier: MIT
#include "platform/engine/MainThreadQueue.h"

#include <utility>

namespace hr {

// Collects callables under a mutex and runs them in posting order with the lock released, so that
// running work can itself call Post without deadlocking.
void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(work));
}

std::size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  for (auto& work : batch) work();
  return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace hr
