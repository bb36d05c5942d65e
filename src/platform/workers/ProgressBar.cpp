// SPDX-License-Identifier: MIT
#include "platform/workers/ProgressBar.h"

#include <cstdio>
#include <string>

#include <fmt/format.h>

#if HR_WORKER_PROCESSES
#include <unistd.h>
#endif

namespace hr {

// Only a build with worker processes asks whether stderr is a terminal; elsewhere `terminal_`
// stays false and Show draws nothing. The pointer `what` is kept, not copied, so its text must
// outlive the bar.
ProgressBar::ProgressBar(const char* what) : what_(what) {
#if HR_WORKER_PROCESSES
  terminal_ = isatty(STDERR_FILENO) == 1;
#endif
}

ProgressBar::~ProgressBar() {
  Clear();
}

void ProgressBar::Show(int done, int count) {
  if (!terminal_ || count <= 0 || done == lastDone_) return;
  lastDone_ = done;
  // Widened before the multiplication against overflow, then rounded down: 1 of 3 fills 13 of 40.
  // `done` must lie within 0 and `count`.
  const int filled = static_cast<int>(static_cast<long long>(kWidth) * done / count);
  const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                          std::string(static_cast<std::size_t>(kWidth - filled), '.');
  std::fputs(fmt::format("\r[{}] {}/{} {}", bar, done, count, what_).c_str(), stderr);
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::Clear() {
  if (!drawn_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  drawn_ = false;
  // Lets the next Show draw even if `done` has not moved.
  lastDone_ = -1;
}

}  // namespace hr
