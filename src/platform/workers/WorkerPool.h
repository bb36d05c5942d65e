// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

namespace hr {

// Independent jobs run side by side on worker processes: job i is `work(i)`, whose whole answer
// is the bytes it returns. Each worker is a copy of this process made before the first job, so
// nothing is shared but those bytes: every worker has an engine of its own, its own clocks,
// random source, object slots and preferences. The answers reach `done` in job order, each as
// soon as it and every job before it are in, so that what is made of them is the same whatever
// the number of workers.
//
// A build without worker processes (the web page's) runs every job here, one after another, as
// one worker does everywhere.
class WorkerPool final {
 public:
  struct Jobs {
    int count = 0;
    int workers = 1;  // at most; 1 runs the jobs in this process
    std::function<std::string(int job)> work;
    // In job order; false stops the run: no more jobs start and no more answers are handed on.
    std::function<bool(int job, std::string answer)> done;
    std::function<void(int finished, int count)> progress;  // after each job, in any order
  };

  WorkerPool() = delete;

  // How many workers this build can run side by side on this machine.
  static int Available();
  // Empty once every job is done or `done` stopped the run, or why not (a worker that died),
  // after which no more answers are handed on.
  static std::string Run(const Jobs& jobs);
};

}  // namespace hr
