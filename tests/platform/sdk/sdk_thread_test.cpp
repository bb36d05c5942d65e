// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/SdkThread.h"

namespace hr {
namespace {

using Strings = std::vector<std::string>;

// What the thread raised, and whether each came on the SDK thread.
struct Raised {
  std::mutex mutex;
  Strings names;
  bool allOnSdkThread = true;

  // The callback runs on the SDK thread while Take is called from the test, hence the lock. A
  // single call on a wrong thread leaves allOnSdkThread false for good.
  std::function<void()> Note(std::string name) {
    return [this, name] {
      std::lock_guard lock(mutex);
      names.push_back(name);
      allOnSdkThread =
          allOnSdkThread && SdkThread::OnSdkThread() && std::this_thread::get_id() != mainThread;
    };
  }
  Strings Take() {
    std::lock_guard lock(mutex);
    return std::exchange(names, {});
  }
  // Set where the struct is built, on the test's own thread, so OnSdkThread is checked against a
  // real thread id.
  const std::thread::id mainThread = std::this_thread::get_id();
};

TEST(SdkThreadTest, ReleasesWhatIsDueOnItsOwnThreadInDueThenScheduleOrder) {
  // Declared before the thread and so destroyed after it, because the scheduled callbacks point
  // into it.
  Raised raised;
  SdkThread thread({.deterministic = true});
  thread.Schedule(1, 2.0, raised.Note("late"));
  thread.Schedule(2, 1.0, raised.Note("first"));
  thread.Schedule(3, 1.0, raised.Note("second"));
  thread.Schedule(4, 1.5, raised.Note("between"));
  thread.Release(0.99);
  EXPECT_EQ(raised.Take(), Strings{});
  // Something due exactly at the released time is included, and of the two due at 1.0 the one
  // scheduled first comes first.
  thread.Release(1.5);  // deterministic: raised by the time Release returns
  EXPECT_EQ(raised.Take(), (Strings{"first", "second", "between"}));
  thread.Release(10.0);
  EXPECT_EQ(raised.Take(), Strings{"late"});
  EXPECT_TRUE(raised.allOnSdkThread);
  EXPECT_FALSE(SdkThread::OnSdkThread());
  EXPECT_EQ(thread.raised(), 4u);
}

TEST(SdkThreadTest, ScheduledAfterAReleaseWaitsForTheNextOne) {
  Raised raised;
  SdkThread thread({.deterministic = true});
  thread.Release(5.0);
  thread.Schedule(0, 1.0, raised.Note("overdue"));  // due long ago, but asked for after
  EXPECT_EQ(thread.pending(), 1u);
  EXPECT_EQ(raised.Take(), Strings{});
  // The same time again is enough: what counts is that this release comes after the scheduling.
  thread.Release(5.0);
  EXPECT_EQ(raised.Take(), Strings{"overdue"});
}

TEST(SdkThreadTest, WithdrawnOwnersAreNeverRaisedAndOwnerZeroCannotBeWithdrawn) {
  Raised raised;
  SdkThread thread({.deterministic = true});
  thread.Schedule(7, 1.0, raised.Note("withdrawn"));
  thread.Schedule(0, 1.0, raised.Note("nobody's"));
  thread.Schedule(8, 1.0, raised.Note("kept"));
  thread.Withdraw(7);
  // Owner 0 stands for nobody in particular, so this must leave "nobody's" in the queue.
  thread.Withdraw(0);
  thread.Release(1.0);
  EXPECT_EQ(raised.Take(), (Strings{"nobody's", "kept"}));
}

TEST(SdkThreadTest, UnwaitedReleaseIsCaughtUpByTheThreadOnItsOwn) {
  Raised raised;
  SdkThread thread({.deterministic = false});
  for (int i = 0; i < 50; ++i) thread.Schedule(0, i * 0.01, raised.Note(std::to_string(i)));
  thread.Release(1.0);
  // Release does not wait here, so the test polls. The bound on the spins turns a stuck thread
  // into a failed size check instead of a hang.
  for (int spin = 0; spin < 2000 && thread.raised() < 50; ++spin)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const Strings names = raised.Take();
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(names.front(), "0");
  EXPECT_EQ(names.back(), "49");
}

TEST(SdkThreadTest, StoppingDropsWhatWasNotRaised) {
  Raised raised;
  {
    SdkThread thread({.deterministic = true});
    thread.Schedule(0, 100.0, raised.Note("never"));
  }
  // The thread ended with the block above, and no release had reached the due time of 100.
  EXPECT_EQ(raised.Take(), Strings{});
}

}  // namespace
}  // namespace hr
