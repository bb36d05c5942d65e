// SPDX-License-Identifier: MIT
#pragma once

namespace hr {

// A bar on the terminal that shows how far a long run is: drawn on stderr over itself, and only
// when stderr is a terminal, so that a log or a pipe gets none of it.
class ProgressBar final {
 public:
  static constexpr int kWidth = 40;  // characters of the bar itself

  explicit ProgressBar(const char* what);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  bool shown() const { return terminal_; }
  void Show(int done, int count);
  // Takes the bar off its line, for a line of output; the next Show draws it again.
  void Clear();

 private:
  const char* what_;
  bool terminal_ = false;
  bool drawn_ = false;
  int lastDone_ = -1;
};

}  // namespace hr
