// SPDX-License-Identifier: MIT
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

namespace hr::test {

// /dev/full is the tests' disk with no room left: every write to it fails with ENOSPC. A
// container may leave it out, or put something else at that name (a regular file takes every
// write, and a test expecting a failure would see a success), so it is checked for what it is:
// the character device 1:7, refusing a write. Empty when it is, else why not.
inline std::string FullDeviceProblem() {
  static const std::string problem = [] {
    struct stat info {};
    if (::stat("/dev/full", &info) != 0)
      return "there is no /dev/full here (" + std::string(std::strerror(errno)) + ")";
    if (!S_ISCHR(info.st_mode) || ::major(info.st_rdev) != 1 || ::minor(info.st_rdev) != 7)
      return std::string("/dev/full here is not the full device (character device 1:7)");
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return "/dev/full cannot be opened (" + std::string(std::strerror(errno)) + ")";
    const bool refused = ::write(fd, "x", 1) < 0 && errno == ENOSPC;
    ::close(fd);
    return refused ? std::string() : std::string("/dev/full here takes what is written to it");
  }();
  return problem;
}

// For a row of a table that needs /dev/full: true when it may run; otherwise says on the
// test's output that the row is left out, and why.
inline bool HaveFullDevice() {
  const std::string problem = FullDeviceProblem();
  if (problem.empty()) return true;
  std::cout << "[ SKIPPED  ] the /dev/full cases: " << problem << '\n';
  return false;
}

}  // namespace hr::test

// For a whole test that needs /dev/full.
#define HR_SKIP_WITHOUT_FULL_DEVICE()                                                  \
  do {                                                                                 \
    if (const std::string problem = ::hr::test::FullDeviceProblem(); !problem.empty()) \
      GTEST_SKIP() << problem;                                                         \
  } while (false)
