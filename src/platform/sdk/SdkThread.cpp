// SPDX-License-Identifier: MIT
#include "platform/sdk/SdkThread.h"

#include <algorithm>
#include <utility>

namespace hr {
namespace {

// Runs notifications on one dedicated thread while the main thread decides when they go out.
// Schedule queues entries under the mutex; Release publishes a time and a sequence cutoff and
// raises a release counter; Run wakes, takes the matching entries, calls them unlocked and records
// which release it has served. In deterministic mode Release blocks until that record catches up.
thread_local bool tOnSdkThread = false;

}  // namespace

SdkThread::SdkThread(Options options) : options_(options), thread_([this] { Run(); }) {}

SdkThread::~SdkThread() {
  {
    // Set under the lock, so the thread can't miss it between checking its wait condition and
    // falling asleep. A batch already taken is still raised in full before the join returns, since
    // Run looks at stop_ only between batches.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SdkThread::Schedule(Owner owner, double due, std::function<void()> notify) {
  std::lock_guard lock(mutex_);
  pending_.push_back({due, nextSequence_++, owner, std::move(notify)});
}

void SdkThread::Withdraw(Owner owner) {
  if (owner == 0) return;
  std::lock_guard lock(mutex_);
  std::erase_if(pending_, [&](const Entry& e) { return e.owner == owner; });
}

void SdkThread::Release(double now) {
  std::unique_lock lock(mutex_);
  releaseTime_ = now;
  // With a cutoff of 5, sequences 0 to 4 may go now; an entry that a notification adds meanwhile
  // gets 5 or more and waits for a later release, even if its due time has passed.
  releaseCutoff_ = nextSequence_;
  // Most frames have nothing due: no need to wake the thread, nor to wait for it.
  const bool anyDue = std::any_of(pending_.begin(), pending_.end(), [&](const Entry& e) {
    return e.sequence < releaseCutoff_ && e.due <= releaseTime_;
  });
  if (!anyDue) return;
  const std::uint64_t release = ++releases_;
  wake_.notify_one();
  if (options_.deterministic)
    served_.wait(lock, [&] { return served_releases_ >= release || stop_; });
}

std::size_t SdkThread::pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

bool SdkThread::idle() const {
  std::lock_guard lock(mutex_);
  // An empty queue is not enough: a batch leaves pending_ before its notifications run, and only
  // the counters show that it is still under way.
  return pending_.empty() && served_releases_ == releases_;
}

std::uint64_t SdkThread::raised() const {
  std::lock_guard lock(mutex_);
  return raised_;
}

bool SdkThread::OnSdkThread() {
  return tOnSdkThread;
}

// Called with the lock held.
std::vector<SdkThread::Entry> SdkThread::TakeReleased() {
  std::vector<Entry> released;
  auto keep = std::partition(pending_.begin(), pending_.end(), [&](const Entry& e) {
    return !(e.sequence < releaseCutoff_ && e.due <= releaseTime_);
  });
  released.assign(std::make_move_iterator(keep), std::make_move_iterator(pending_.end()));
  pending_.erase(keep, pending_.end());
  // The partition does not keep the order of the entries, so the sort restores it.
  std::sort(released.begin(), released.end(), [](const Entry& a, const Entry& b) {
    return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
  });
  return released;
}

void SdkThread::Jitter(std::uint64_t& state) const {
  if (options_.jitter.count() <= 0) return;
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  // The extra one makes the bound inclusive: a jitter of 5 sleeps 0 to 5 microseconds.
  const auto span = static_cast<std::uint64_t>(options_.jitter.count()) + 1;
  std::this_thread::sleep_for(std::chrono::microseconds(state % span));
}

void SdkThread::Run() {
  tOnSdkThread = true;
  // The shifts and xors in Jitter would keep a zero state at zero for good; setting the lowest bit
  // rules that out for every seed.
  std::uint64_t jitterState = options_.jitterSeed | 1;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || served_releases_ < releases_; });
    if (stop_) break;
    // Several releases may have come in since the last batch. One batch serves them together: with
    // releases_ at 3 and 1 served, the served count goes straight to 3.
    const std::uint64_t release = releases_;
    std::vector<Entry> batch = TakeReleased();
    lock.unlock();
    // Raised without the lock: a notification may schedule more (the main thread does too).
    for (Entry& entry : batch) {
      Jitter(jitterState);
      entry.notify();
    }
    lock.lock();
    raised_ += batch.size();
    served_releases_ = release;
    served_.notify_all();
  }
  served_.notify_all();
}

}  // namespace hr
