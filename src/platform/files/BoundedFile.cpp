// SPDX-License-Identifier: MIT
#include "platform/files/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

#include "platform/files/ErrorPhrase.h"

namespace hr {
namespace {

// Reads a whole regular file into memory, up to a byte limit, and reports failure as a value.
// ReadAll checks the kind of file by name, opens it, checks the opened descriptor, then reads in
// chunks to the end. Failures come back through Failed with a problem and, for system errors, the
// errno value, which Explain turns into words.
constexpr std::size_t kChunkBytes = 64 * 1024;

BoundedFile::Problem KindOf(mode_t mode) {
  if (S_ISREG(mode)) return BoundedFile::Problem::None;
  if (S_ISDIR(mode)) return BoundedFile::Problem::Folder;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return BoundedFile::Problem::Device;
  if (S_ISFIFO(mode)) return BoundedFile::Problem::Pipe;
  return BoundedFile::Problem::Other;
}

// Builds a fresh Read, so a failure part way through carries none of the bytes gathered so far.
BoundedFile::Read Failed(BoundedFile::Problem problem, int error = 0) {
  BoundedFile::Read read;
  read.problem = problem;
  read.error = error;
  return read;
}

// Closes the descriptor whichever way the read ends.
class Descriptor final {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    // A failed open leaves a negative number here, with nothing to close.
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

BoundedFile::Read BoundedFile::ReadAll(const std::filesystem::path& file, std::size_t limit) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0)
    return Failed(errno == ENOENT ? Problem::Missing : Problem::Unreadable, errno);
  // Checked before opening, because opening a device or pipe can itself wait or have side effects.
  if (const Problem kind = KindOf(info.st_mode); kind != Problem::None) return Failed(kind);
  // Without waiting, in case the name was swapped for a FIFO since: checked again below.
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return Failed(Problem::Unreadable, errno);
  if (::fstat(fd.get(), &info) != 0) return Failed(Problem::Unreadable, errno);
  if (const Problem kind = KindOf(info.st_mode); kind != Problem::None) return Failed(kind);
  Read read;
  std::string chunk(kChunkBytes, '\0');
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failed(Problem::Unreadable, errno);
    if (got == 0) return read;
    // Counts bytes actually read, since a file can grow after fstat. The test comes before the
    // append: with a limit of 100, 100 bytes pass and a 101st gives TooLarge.
    if (read.bytes.size() + static_cast<std::size_t>(got) > limit) return Failed(Problem::TooLarge);
    read.bytes.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

// Returns a phrase without a subject, for the caller to put after the file's name; it is empty
// when there was no problem.
std::string BoundedFile::Read::Explain(std::string_view what, std::size_t limit) const {
  switch (problem) {
    case Problem::None:
      return {};
    case Problem::Missing:
      return "does not exist";
    case Problem::Folder:
      return fmt::format("is a folder, not {}", what);
    case Problem::Device:
      return fmt::format("is a device, not {}", what);
    case Problem::Pipe:
      return fmt::format("is a pipe, not {}", what);
    case Problem::Other:
      return fmt::format("is a socket, not {}", what);
    case Problem::TooLarge:
      return fmt::format("is larger than the {} bytes {} may be", limit, what);
    case Problem::Unreadable:
      return fmt::format("cannot be read ({})", ErrorPhrase(error));
  }
  return {};
}

}  // namespace hr
