// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hr::test {

// A program started beside the test, its stdout and stderr on pipes that the test reads as the
// bytes come. It is killed and reaped on destruction if the test did not reap it.
class ChildProcess final {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Stream { Out, Err };

  explicit ChildProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int out[2], err[2];
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    EXPECT_EQ(::posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ), 0)
        << args[0];
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    fds_[0] = {out[0], POLLIN, 0};
    fds_[1] = {err[0], POLLIN, 0};
  }
  ~ChildProcess() {
    if (pid_ > 0 && !reaped_) {
      Kill();
      Reap();
    }
    for (const pollfd& fd : fds_)
      if (fd.fd >= 0) ::close(fd.fd);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Whether either pipe may still bring bytes.
  bool reading() const { return fds_[0].fd >= 0 || fds_[1].fd >= 0; }

  // Waits, at most until `deadline`, for either pipe to bring bytes or end, and hands what came to
  // `take(Stream, std::string_view)`. False once both pipes ended or nothing came in time.
  template <class Take>
  bool ReadSome(Clock::time_point deadline, Take take) {
    if (!reading()) return false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || ::poll(fds_, 2, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
      if (fds_[i].fd < 0 || !(fds_[i].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t got = ::read(fds_[i].fd, buffer, sizeof buffer);
      if (got <= 0) {
        ::close(fds_[i].fd);
        fds_[i].fd = -1;
        continue;
      }
      take(i == 0 ? Stream::Out : Stream::Err,
           std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    return true;
  }

  // SIGKILL; whether it was sent. What the program wrote before stays in the pipes.
  bool Kill() { return ::kill(pid_, SIGKILL) == 0; }
  // Waits for the program to end; its status as waitpid tells it.
  int Reap() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
  }

 private:
  pid_t pid_ = 0;
  bool reaped_ = false;
  pollfd fds_[2] = {};
};

}  // namespace hr::test
