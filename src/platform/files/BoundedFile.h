// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace hr {

// Every file the game reads (content, the ads config, the window's state, scripts, replays)
// comes in through here: only from a regular file, with its size limit checked as the bytes
// arrive, never after. A folder, a device such as /dev/zero or a FIFO is refused before it is
// opened, so that nothing reads without end or waits for a writer that never comes.
class BoundedFile final {
 public:
  enum class Problem { None, Missing, Folder, Device, Pipe, Other, TooLarge, Unreadable };

  struct Read {
    Problem problem = Problem::None;
    int error = 0;      // errno, for Missing and Unreadable
    std::string bytes;  // the whole file, when there is no problem
    bool ok() const { return problem == Problem::None; }
    // The problem in a phrase for a sentence about `what` ("a script"): "is a folder, not a
    // script", "is larger than 16777216 bytes", "cannot be read (permission denied)".
    std::string Explain(std::string_view what, std::size_t limit) const;
  };

  BoundedFile() = delete;

  static Read ReadAll(const std::filesystem::path& file, std::size_t limit);
};

}  // namespace hr
