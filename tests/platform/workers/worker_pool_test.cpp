// SPDX-License-Identifier: MIT
// Jobs on worker processes: answers in job order whatever the number of workers, each job in a
// process of its own state, and a worker that dies reported instead of waited for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/workers/WorkerPool.h"

namespace workers_test {
namespace {

// Runs jobs through hr::WorkerPool and checks what comes back. RunJobs fills in the pool's
// callbacks and gathers the answers, their order, the progress and the error in a Ran. With one
// worker the jobs run in this process and raise this counter; with more, only their answer strings
// return. Tests that need real worker processes skip themselves where fewer than two are
// available.
int gTouched = 0;  // state a job changes: a worker's copy, never the parent's

struct Ran {
  std::vector<int> order;
  std::vector<std::string> answers;
  int lastProgress = 0;
  std::string error;
};

// The default stopAfter of -1 matches no job, so done keeps returning true and the run goes to its
// end.
Ran RunJobs(int count, int workers, std::function<std::string(int)> work, int stopAfter = -1) {
  Ran ran;
  hr::WorkerPool::Jobs jobs;
  jobs.count = count;
  jobs.workers = workers;
  jobs.work = std::move(work);
  jobs.done = [&](int job, std::string answer) {
    ran.order.push_back(job);
    ran.answers.push_back(std::move(answer));
    return job != stopAfter;
  };
  jobs.progress = [&](int done, int total) {
    EXPECT_EQ(total, count);
    // Progress must rise with each report, starting above 0.
    EXPECT_GT(done, ran.lastProgress);
    ran.lastProgress = done;
  };
  ran.error = hr::WorkerPool::Run(jobs);
  return ran;
}

// Later jobs finish first: the slow ones are the early ones.
std::string Uneven(int job) {
  // Job 0 sleeps 40 ms, job 3 sleeps 10 ms, and from job 4 on there is no delay.
  std::this_thread::sleep_for(std::chrono::milliseconds(job < 4 ? 40 - 10 * job : 0));
  ++gTouched;
  // Answers differ in length, from 1 character for job 0 to 23002 for job 23, so one cut short or
  // mixed up shows in the comparison.
  return std::string(static_cast<std::size_t>(job) * 1000, 'x') + std::to_string(job);
}

TEST(WorkerPoolTest, AnswersComeInJobOrderTheSameForAnyNumberOfWorkers) {
  const Ran alone = RunJobs(24, 1, Uneven);
  EXPECT_EQ(gTouched, 24) << "one worker runs the jobs here";
  // Cleared after the run in this process, so that the check for 0 at the end speaks for the
  // worker runs alone.
  gTouched = 0;
  if (hr::WorkerPool::Available() < 2) GTEST_SKIP() << "a build without worker processes";
  // 64 is more workers than there are jobs.
  for (const int workers : {2, 5, 64}) {
    const Ran side = RunJobs(24, workers, Uneven);
    EXPECT_EQ(side.error, "");
    EXPECT_EQ(side.answers, alone.answers) << workers << " workers";
    std::vector<int> expected(24);
    for (int i = 0; i < 24; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(side.order, expected);
    EXPECT_EQ(side.lastProgress, 24);
  }
  EXPECT_EQ(gTouched, 0) << "the workers' state is their own";
}

TEST(WorkerPoolTest, JobsShareTheWorkersProcessesAndNotThisOne) {
  if (hr::WorkerPool::Available() < 2) GTEST_SKIP() << "a build without worker processes";
  const Ran ran = RunJobs(40, 3, [](int) {
    // The pause gives the other workers time to take jobs before one has done them all.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return std::to_string(getpid());
  });
  const std::set<std::string> pids(ran.answers.begin(), ran.answers.end());
  EXPECT_GE(pids.size(), 2u);
  EXPECT_LE(pids.size(), 3u);
  EXPECT_EQ(pids.count(std::to_string(getpid())), 0u);
}

TEST(WorkerPoolTest, AWorkerThatDiesIsReportedAndADoneThatSaysStopStops) {
  if (hr::WorkerPool::Available() < 2) GTEST_SKIP() << "a build without worker processes";
  const Ran died = RunJobs(30, 4, [](int job) {
    // Ends the worker at once, before it can answer. Run in this process it would end the test
    // program, hence the skip above.
    if (job == 5) _exit(3);
    return std::to_string(job);
  });
  EXPECT_NE(died.error.find("job 5"), std::string::npos) << died.error;
  // Only jobs 0 to 4 come before the lost one.
  EXPECT_LE(died.order.size(), 5u) << "nothing past the lost job is handed on";

  for (const int workers : {1, 4}) {
    const Ran stopped = RunJobs(
        30, workers, [](int job) { return std::to_string(job); }, 6);
    EXPECT_EQ(stopped.error, "");
    // Jobs 0 to 6 are handed on, the one that says stop included, and stopping is not an error.
    EXPECT_EQ(stopped.order.size(), 7u) << workers << " workers";
  }
}

}  // namespace
}  // namespace workers_test
