// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hr {

// The advertising SDK's own thread. Every notification is raised here, never on the main
// thread, like a real SDK's callbacks. What is raised when is decided on the main thread:
// each notification carries a due time (unscaled game seconds) fixed when it was scheduled,
// and the main thread releases, once a frame, what is due by then. A notification scheduled
// during a frame is released at a later frame at the earliest, whatever its due time.
//
// Deterministic mode: Release waits until the thread has raised everything it released, so a
// run driven by fixed frames sees every notification at the same frame, in (due, schedule)
// order. Otherwise Release only hands over the time and the thread catches up on its own.
//
// A build without threads (the web's) has no thread of its own to give the SDK: there the
// browser's event loop stands in. What a release hands over is raised in a task of its own,
// after the frame that released it (after the jitter's delay, when there is one); in
// deterministic mode Release raises it before it returns, as the thread would have done by
// then. Either way the notifications are raised outside the game's frame code and reach the
// game through the same main-thread queue, and OnSdkThread() is true while they are raised.
class SdkThread final {
 public:
  static constexpr const char* kThreadName = "ads-sdk";

  struct Options {
    bool deterministic = true;
    // Sleeps up to this long, at random, before each notification: stress tests use it to
    // shake the interleaving with the main thread. Real time, so deterministic runs keep 0.
    std::chrono::microseconds jitter{0};
    std::uint64_t jitterSeed = 1;
  };
  // Schedules that belong together (one ad's answers) share an owner, so that they can be
  // withdrawn together; owner 0 belongs to nobody and cannot be withdrawn.
  using Owner = std::uint64_t;

  explicit SdkThread(Options options);
  // Stops the thread; what was not raised is dropped.
  ~SdkThread();
  SdkThread(const SdkThread&) = delete;
  SdkThread& operator=(const SdkThread&) = delete;

  // Main thread. `notify` runs on the SDK thread once released at or after `due`.
  void Schedule(Owner owner, double due, std::function<void()> notify);
  // Main thread: drops the owner's notifications that are not yet released.
  void Withdraw(Owner owner);
  // Main thread, once a frame before the main-thread queue is drained.
  void Release(double now);

  bool deterministic() const { return options_.deterministic; }
  std::size_t pending() const;
  // Nothing waits to be raised and nothing is being raised.
  bool idle() const;
  // Notifications raised so far.
  std::uint64_t raised() const;

  // Whether the calling thread is an SDK thread.
  static bool OnSdkThread();

 private:
  struct Entry {
    double due;
    std::uint64_t sequence;
    Owner owner;
    std::function<void()> notify;
  };

#ifndef __EMSCRIPTEN__
  void Run();
#endif
  std::vector<Entry> TakeReleased();
  void Raise(std::vector<Entry>& batch, std::uint64_t& jitterState) const;
  void Jitter(std::uint64_t& state) const;
#ifdef __EMSCRIPTEN__
  struct Task;
  static void RunTask(void* task);
  void Serve(std::uint64_t release);
#endif

  Options options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;    // the thread: something was released, or stop
  std::condition_variable served_;  // the main thread: a release was served
  std::vector<Entry> pending_;
  std::uint64_t nextSequence_ = 0;
  double releaseTime_ = 0.0;
  std::uint64_t releaseCutoff_ = 0;  // only sequences below this are released
  std::uint64_t releases_ = 0;
  std::uint64_t served_releases_ = 0;
  std::uint64_t raised_ = 0;
  bool stop_ = false;
#ifdef __EMSCRIPTEN__
  std::uint64_t jitterState_ = 1;
  // Tasks of the event loop hold it weakly: one that fires after the network went does nothing.
  std::shared_ptr<SdkThread*> self_;
#else
  std::thread thread_;  // last: starts once everything above exists
#endif
};

}  // namespace hr
