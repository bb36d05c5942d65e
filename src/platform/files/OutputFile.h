// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace hr {

// A file the game writes (a trace, a recording, a report, a picture, the window's state),
// opened so that no mistyped path can cost anything:
// - the save, its journal and the content are refused (OutputGuard), links followed first;
// - a regular file, or a new name, is written to a temporary file of its own in the same
//   folder, made exclusively so that nothing planted at that name is followed, and renamed
//   over the target only by Commit: a run that fails leaves the old file as it was;
// - a character device (/dev/stdout, /dev/null, /dev/full) is written directly, and its write
//   errors are reported like any other;
// - a FIFO is opened without waiting, so one that nobody reads is refused at once;
// - anything else (a folder, a socket, a link to nothing) is refused; nothing that is not a
//   regular file is ever removed or replaced.
// Errors are phrases such as "it is a folder", for the caller's "D/x: cannot write the
// trace: it is a folder".
class OutputFile final {
 public:
  struct Opened {
    std::unique_ptr<OutputFile> file;
    std::string error;  // set when file is null
  };

  // `mayWriteIn`: see OutputGuard::Refusal.
  static Opened Open(const std::filesystem::path& target,
                     const std::filesystem::path& mayWriteIn = {});
  // Why `target` cannot be written, or empty; opens and creates nothing.
  static std::string Check(const std::filesystem::path& target,
                           const std::filesystem::path& mayWriteIn = {});
  // Open, write `bytes`, Commit; empty, or why not.
  static std::string WriteWhole(const std::filesystem::path& target, std::string_view bytes,
                                const std::filesystem::path& mayWriteIn = {});

  // Uncommitted, the temporary file goes and the target stays as it was.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ostream& stream() { return stream_; }
  // Whether a write has failed so far.
  bool failed() const;
  // Writes out what is buffered and puts the file in place; empty, or why not (the first
  // write error, such as "no space left on device"). Nothing is written after it.
  std::string Commit();
  // Puts the file in place now, with what was written so far, and goes on writing there: for
  // a recording, which must survive a crash of the game up to its last line. Empty, or why not.
  std::string Place();
  const std::filesystem::path& target() const { return target_; }

 private:
  class Buffer;
  struct Plan;

  OutputFile(std::filesystem::path target, std::filesystem::path temporary, int fd);

  std::filesystem::path target_;
  std::filesystem::path temporary_;  // empty: written directly (a device, a pipe) or placed
  std::unique_ptr<Buffer> buffer_;
  std::ostream stream_;
  bool committed_ = false;
};

}  // namespace hr
