// SPDX-License-Identifier: MIT
#include "platform/engine/QuietStderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace hr {

// Points the stderr descriptor at /dev/null and later back at a saved duplicate.
QuietStderr::QuietStderr(bool quiet) {
  if (!quiet) return;
  std::fflush(stderr);
  const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (sink < 0) return;
  saved_ = dup(STDERR_FILENO);
  if (saved_ >= 0 && dup2(sink, STDERR_FILENO) < 0) {
    close(saved_);
    saved_ = -1;
  }
  close(sink);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  // Text buffered meanwhile must go to the sink before the real descriptor returns.
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}

}  // namespace hr
