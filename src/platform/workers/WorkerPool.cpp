// SPDX-License-Identifier: MIT
#include "platform/workers/WorkerPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <vector>

#include <fmt/format.h>

#if HR_WORKER_PROCESSES
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sched.h>

#include <cerrno>
#endif

namespace hr {
namespace {

// Runs the jobs in turn in this process. Progress is told before `done` gets the answer, so the
// job that stops the run is counted too. The result is empty in each case: there is no worker to
// lose.
std::string RunHere(const WorkerPool::Jobs& jobs) {
  for (int job = 0; job < jobs.count; ++job) {
    std::string answer = jobs.work(job);
    if (jobs.progress) jobs.progress(job + 1, jobs.count);
    if (!jobs.done(job, std::move(answer))) break;
  }
  return {};
}

#if HR_WORKER_PROCESSES

// A pipe may take only part of the bytes, so this goes on from where the last write ended. A write
// that a signal interrupted is tried again; another failure gives false.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The counterpart of WriteAll. The end of the pipe before `size` bytes are in counts as failure,
// which is how a dead worker is noticed.
bool ReadAll(int fd, void* data, std::size_t size) {
  char* at = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A job number in, its answer's length and bytes out; -1 in ends the worker.
[[noreturn]] void ServeJobs(const WorkerPool::Jobs& jobs, int in, int out) {
  std::int32_t job = -1;
  while (ReadAll(in, &job, sizeof job) && job >= 0) {
    const std::string answer = jobs.work(job);
    const std::uint64_t size = answer.size();
    // The length goes first, as 8 raw bytes, so that the parent knows how much to read. An empty
    // answer is just the length 0.
    if (!WriteAll(out, &size, sizeof size) || !WriteAll(out, answer.data(), answer.size())) break;
  }
  // Without the parent's exit handlers and stream buffers: they are the parent's to run.
  _exit(0);
}

// The parent's record of one child. It owns both descriptors until Stop closes them.
struct Worker {
  pid_t pid = -1;
  int jobs = -1;     // the parent writes job numbers here
  int answers = -1;  // ... and reads answers here
  int job = -1;      // the job it is on, or -1
};

// Ends and reaps the workers. One still on a job gets SIGTERM, since its answer is no longer
// wanted; an idle one must have been sent -1 before, or waitpid could wait for it without end.
void Stop(std::vector<Worker>& workers) {
  for (Worker& worker : workers) {
    if (worker.jobs >= 0) close(worker.jobs);
    if (worker.answers >= 0) close(worker.answers);
    if (worker.pid > 0 && worker.job >= 0) kill(worker.pid, SIGTERM);
  }
  for (Worker& worker : workers)
    if (worker.pid > 0) waitpid(worker.pid, nullptr, 0);
  workers.clear();
}

// Makes one pipe for each direction and forks. On failure the pipe ends opened here are closed
// again and `worker` is left untouched, so Stop skips it.
bool Start(const WorkerPool::Jobs& jobs, Worker& worker) {
  int down[2], up[2];
  if (pipe(down) != 0) return false;
  if (pipe(up) != 0) {
    close(down[0]);
    close(down[1]);
    return false;
  }
  // What the parent has buffered must not be written twice, once by the copy.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(down[1]);
    close(up[0]);
    // Does not return, so the child never runs the parent's code below.
    ServeJobs(jobs, down[0], up[1]);
  }
  // The parent drops the child's ends. If it kept the writing end of `up`, a worker's death would
  // not show as the end of its answers.
  close(down[0]);
  close(up[1]);
  if (pid < 0) {
    close(down[1]);
    close(up[0]);
    return false;
  }
  worker = {pid, down[1], up[0], -1};
  return true;
}

std::string RunOnWorkers(const WorkerPool::Jobs& jobs) {
  // A worker that dies leaves its pipe closed: writing to it must fail, not end this process.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  // No more workers than jobs: 8 workers for 3 jobs start 3.
  std::vector<Worker> workers(static_cast<std::size_t>(std::min(jobs.workers, jobs.count)));
  std::string error;
  for (Worker& worker : workers)
    if (!Start(jobs, worker)) error = "cannot start a worker process";
  int next = 0, finished = 0, handed = 0;
  bool stopped = false;
  std::map<int, std::string> waiting;  // answers ahead of an earlier job still running
  // Hands the next job to an idle worker. `next` moves on only after the write succeeded, so a
  // failed write skips no job number.
  auto give = [&](Worker& worker) {
    if (stopped || next >= jobs.count) return;
    const std::int32_t job = next;
    if (!WriteAll(worker.jobs, &job, sizeof job)) return;
    worker.job = next++;
  };
  if (error.empty())
    for (Worker& worker : workers) give(worker);
  std::vector<pollfd> polled;
  while (error.empty() && !stopped && finished < jobs.count) {
    polled.clear();
    // One entry for each worker, so that `polled[i]` belongs to `workers[i]`; poll passes over an
    // idle worker's negative descriptor.
    for (const Worker& worker : workers)
      polled.push_back({worker.job >= 0 ? worker.answers : -1, POLLIN, 0});
    if (poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      error = "cannot wait for the workers";
      break;
    }
    for (std::size_t i = 0; i < workers.size() && error.empty() && !stopped; ++i) {
      // A hang-up or an error is taken up too: the read below then fails and names the job that
      // was lost.
      if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& worker = workers[i];
      std::uint64_t size = 0;
      std::string answer;
      if (!ReadAll(worker.answers, &size, sizeof size) ||
          !(answer.resize(size), ReadAll(worker.answers, answer.data(), size))) {
        error = fmt::format("a worker process stopped during job {}", worker.job);
        break;
      }
      waiting.emplace(worker.job, std::move(answer));
      worker.job = -1;
      ++finished;
      if (jobs.progress) jobs.progress(finished, jobs.count);
      // The worker gets its next job before `done` sees the answer, so it need not wait for that.
      // If `done` then stops the run, Stop ends that job.
      give(worker);
      // Hands on the unbroken run of answers from `handed`. If job 2 ends first it waits; job 0 is
      // handed on when it arrives, and job 1 then releases both 1 and 2.
      for (auto it = waiting.find(handed); !stopped && it != waiting.end();
           it = waiting.find(handed)) {
        stopped = !jobs.done(handed++, std::move(it->second));
        waiting.erase(it);
      }
    }
  }
  // Closing the pipe is not enough to end an idle worker: workers forked later inherited copies of
  // its writing end, so it would see no end of file. The -1 ends it for certain.
  for (Worker& worker : workers) {
    const std::int32_t end = -1;
    if (worker.jobs >= 0 && worker.job < 0) WriteAll(worker.jobs, &end, sizeof end);
  }
  Stop(workers);
  sigaction(SIGPIPE, &previous, nullptr);
  return error;
}

#endif

}  // namespace

int WorkerPool::Available() {
#if HR_WORKER_PROCESSES
  // The cores this process may run on, which a container or taskset may hold below the machine's.
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
  return std::max(1, CPU_COUNT(&cores));
#else
  return 1;
#endif
}

// With one worker or at most one job nothing is forked, so `work` then runs in this process and
// what it changes here stays.
std::string WorkerPool::Run(const Jobs& jobs) {
#if HR_WORKER_PROCESSES
  if (jobs.workers > 1 && jobs.count > 1) return RunOnWorkers(jobs);
#endif
  return RunHere(jobs);
}

}  // namespace hr
