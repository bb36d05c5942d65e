// SPDX-License-Identifier: MIT
#include "platform/sdk/SdkThread.h"

#include <algorithm>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hr {
namespace {

// Runs notifications on one dedicated thread while the main thread decides when they go out.
// Schedule queues entries under the mutex; Release publishes a time and a sequence cutoff and
// raises a release counter; Run wakes, takes the matching entries, calls them unlocked and records
// which release it has served. In deterministic mode Release blocks until that record catches up.
thread_local bool tOnSdkThread = false;

// Marks the SDK's side for as long as it raises (its own thread, or a task of the event loop).
class OnSdkSide final {
 public:
  OnSdkSide() : was_(std::exchange(tOnSdkThread, true)) {}
  ~OnSdkSide() { tOnSdkThread = was_; }
  OnSdkSide(const OnSdkSide&) = delete;
  OnSdkSide& operator=(const OnSdkSide&) = delete;

 private:
  bool was_;
};

}  // namespace

#ifdef __EMSCRIPTEN__

struct SdkThread::Task {
  std::weak_ptr<SdkThread*> owner;
  std::uint64_t release = 0;
};

SdkThread::SdkThread(Options options)
    : options_(options),
      jitterState_(options.jitterSeed | 1),
      self_(std::make_shared<SdkThread*>(this)) {}

SdkThread::~SdkThread() {
  std::lock_guard lock(mutex_);
  stop_ = true;
}

#else

SdkThread::SdkThread(Options options) : options_(options), thread_([this] { Run(); }) {}

SdkThread::~SdkThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

#endif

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
  releaseCutoff_ = nextSequence_;
  // Most frames have nothing due: no need to wake the thread, nor to wait for it.
  const bool anyDue = std::any_of(pending_.begin(), pending_.end(), [&](const Entry& e) {
    return e.sequence < releaseCutoff_ && e.due <= releaseTime_;
  });
  if (!anyDue) return;
  const std::uint64_t release = ++releases_;
#ifdef __EMSCRIPTEN__
  lock.unlock();
  if (options_.deterministic) {
    Serve(release);
    return;
  }
  // The jitter shakes when the event loop gets to the task, as it shakes the thread's turns.
  int delayMs = 0;
  if (options_.jitter.count() > 0) {
    std::uint64_t& state = jitterState_;
    Jitter(state);
    delayMs =
        static_cast<int>(state % (static_cast<std::uint64_t>(options_.jitter.count()) + 1) / 1000);
  }
  emscripten_async_call(&SdkThread::RunTask, new Task{self_, release}, delayMs);
#else
  wake_.notify_one();
  if (options_.deterministic)
    served_.wait(lock, [&] { return served_releases_ >= release || stop_; });
#endif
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

// Raised without the lock: a notification may schedule more (the main thread does too).
void SdkThread::Raise(std::vector<Entry>& batch, std::uint64_t& jitterState) const {
  const OnSdkSide sdkSide;
  for (Entry& entry : batch) {
    Jitter(jitterState);
    entry.notify();
  }
}

#ifdef __EMSCRIPTEN__

// Without a thread to sleep on, the jitter only draws: Release turns it into the task's delay.
void SdkThread::Jitter(std::uint64_t& state) const {
  if (options_.jitter.count() <= 0) return;
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
}

void SdkThread::RunTask(void* raw) {
  const std::unique_ptr<Task> task(static_cast<Task*>(raw));
  if (const std::shared_ptr<SdkThread*> owner = task->owner.lock()) (*owner)->Serve(task->release);
}

// Raises what is released by now, unless a later task got there first.
void SdkThread::Serve(std::uint64_t release) {
  std::unique_lock lock(mutex_);
  if (stop_ || served_releases_ >= release) return;
  const std::uint64_t latest = releases_;
  std::vector<Entry> batch = TakeReleased();
  lock.unlock();
  std::uint64_t noJitter = 0;  // drawn by Release already
  Raise(batch, noJitter);
  lock.lock();
  raised_ += batch.size();
  served_releases_ = std::max(served_releases_, latest);
}

#else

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
  std::uint64_t jitterState = options_.jitterSeed | 1;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || served_releases_ < releases_; });
    if (stop_) break;
    const std::uint64_t release = releases_;
    std::vector<Entry> batch = TakeReleased();
    lock.unlock();
    Raise(batch, jitterState);
    lock.lock();
    raised_ += batch.size();
    served_releases_ = release;
    served_.notify_all();
  }
  served_.notify_all();
}

#endif

}  // namespace hr
