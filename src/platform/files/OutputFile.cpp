// SPDX-License-Identifier: MIT
#include "platform/files/OutputFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <random>
#include <streambuf>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/files/ErrorPhrase.h"
#include "platform/files/OutputGuard.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// Inspects a target path, picks one of three ways to write it, and reports failures as phrases.
// LookAt makes that choice for both Check and Open, so the two apply the same refusals. Open then
// hands a descriptor to an OutputFile, whose stream fills Buffer, and Buffer passes the bytes to
// the kernel when it is full or flushed. The first error stays in Buffer until Commit or Place
// reports it. With Way::Replace the bytes sit in a temporary file until one of those two renames
// it; otherwise they go straight to the target.
constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr int kTemporaryNameTries = 32;

std::string Shown(const fs::path& path) {
  return path.empty() ? std::string(".") : path.string();
}

// The kernel's names for descriptors the program already holds (/dev/stdout, /dev/fd/3,
// /proc/self/fd/1): behind one stands what the shell redirected, written where it stands.
bool DescriptorAlias(const fs::path& target) {
  // Compared by spelling only: following the links would end at the redirected file and hide the
  // alias. For /proc/self/fd/1 the folder is /proc/self/fd, named fd, and two steps above it is
  // /proc.
  std::error_code error;
  const fs::path path = fs::absolute(target, error).lexically_normal();
  if (path == "/dev/stdout" || path == "/dev/stderr") return true;
  const fs::path folder = path.parent_path();
  if (folder == "/dev/fd") return true;
  return folder.filename() == "fd" && folder.parent_path().parent_path() == "/proc";
}

// How a target is written, once it has been looked at.
enum class Way { Replace, Direct, Pipe };

struct Look {
  Way way = Way::Replace;
  fs::path target;             // what is written, or replaced: links already followed
  std::optional<mode_t> mode;  // of the file that is replaced
  std::string error;
};

Look Refused(std::string why) {
  Look look;
  look.error = std::move(why);
  return look;
}

Look LookAtNewName(const fs::path& target) {
  struct stat link {};
  // stat has already found nothing here, so an entry that lstat still sees is a dangling link.
  if (::lstat(target.c_str(), &link) == 0) return Refused("it is a link that leads nowhere");
  const fs::path folder = target.parent_path();
  struct stat info {};
  if (::stat(Shown(folder).c_str(), &info) != 0)
    return Refused(errno == ENOENT
                       ? fmt::format("the folder {} does not exist", Shown(folder))
                       : fmt::format("the folder {}: {}", Shown(folder), ErrorPhrase(errno)));
  if (!S_ISDIR(info.st_mode)) return Refused(fmt::format("{} is not a folder", Shown(folder)));
  return {Way::Replace, target, std::nullopt, {}};
}

Look LookAt(const fs::path& target, const fs::path& mayWriteIn) {
  if (target.empty()) return Refused("no file is named");
  if (std::string refusal = OutputGuard::Refusal(target, mayWriteIn); !refusal.empty())
    return Refused(std::move(refusal));
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return Refused(ErrorPhrase(errno));
    return LookAtNewName(target);
  }
  if (S_ISDIR(info.st_mode)) return Refused("it is a folder");
  if (S_ISCHR(info.st_mode)) return {Way::Direct, target, std::nullopt, {}};
  if (S_ISFIFO(info.st_mode)) return {Way::Pipe, target, std::nullopt, {}};
  if (!S_ISREG(info.st_mode)) return Refused("it is neither a file nor a device");
  // Must come before canonical, which would resolve /dev/stdout to the file it is redirected to
  // and have that file replaced. A redirect into a pipe was already taken by the FIFO case.
  if (DescriptorAlias(target)) return {Way::Direct, target, std::nullopt, {}};
  // A rename needs rights on the folder only, so without this test a read-only file would be
  // replaced.
  if (::access(target.c_str(), W_OK) != 0)
    return Refused(fmt::format("cannot write over it ({})", ErrorPhrase(errno)));
  // The file itself is replaced, not a link that leads to it.
  std::error_code error;
  fs::path file = fs::canonical(target, error);
  if (error) return Refused(error.message());
  // Keeps the permission, set-id and sticky bits and drops the file type: 0100640 & 07777 is 0640.
  return {Way::Replace, std::move(file), info.st_mode & 07777, {}};
}

std::string FolderProblem(const fs::path& file) {
  const fs::path folder = file.parent_path();
  if (::access(Shown(folder).c_str(), W_OK | X_OK) == 0) return {};
  return fmt::format("cannot write in the folder {} ({})", Shown(folder), ErrorPhrase(errno));
}

// ".trace.jsonl.4f2a9c01.part" beside "trace.jsonl": hidden, and never a name that exists.
int MakeTemporary(const fs::path& target, fs::path& temporary, std::string& error) {
  // The random start makes a clash between two runs unlikely, and O_EXCL settles the rest: a taken
  // name gives EEXIST and the next number is tried.
  static std::atomic<std::uint32_t> counter{std::random_device{}()};
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    temporary = target.parent_path() /
                fmt::format(".{}.{:08x}.part", target.filename().string(), counter++);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  error = fmt::format("cannot make a file in the folder {} ({})", Shown(target.parent_path()),
                      ErrorPhrase(errno));
  return -1;
}

int OpenPipe(const fs::path& target, std::string& error) {
  // A reader that goes away must not take the game with it: writes then fail with EPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = errno == ENXIO ? "it is a pipe that nobody reads" : ErrorPhrase(errno);
    return -1;
  }
  // Waiting is fine once someone reads: the reader sets the pace.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

// Buffers the writes and hands them to the file; remembers the first error, after which the
// stream goes bad and takes nothing more.
class OutputFile::Buffer final : public std::streambuf {
 public:
  explicit Buffer(int fd) : fd_(fd), bytes_(kBufferBytes) {
    setp(bytes_.data(), bytes_.data() + bytes_.size());
  }
  ~Buffer() override { Close(); }

  int error() const { return error_; }
  // Closes the file; the first error of the whole write, or 0.
  int Close() {
    // Does not write out what is buffered, so the stream must be flushed first. Later calls only
    // return the remembered error.
    if (fd_ < 0) return error_;
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    return error_;
  }
  int Sync() {
    if (error_ == 0 && fd_ >= 0 && ::fsync(fd_) != 0 && errno != EINVAL) error_ = errno;
    return error_;
  }

 protected:
  // Called when the 65536 bytes are full. Drain empties the buffer, which makes room to store c
  // itself; an eof argument asks for the draining only.
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  // Loops because write may take only part of the bytes: if it takes 40000 of 65536, the next call
  // offers 25536. EINTR tries again, and a write of 0 becomes EIO so that the loop ends. After an
  // error the rest of the buffer is dropped.
  bool Drain() {
    const char* at = pbase();
    const char* end = pptr();
    while (error_ == 0 && at < end) {
      const ssize_t wrote = ::write(fd_, at, static_cast<std::size_t>(end - at));
      if (wrote > 0) {
        at += wrote;
      } else if (wrote < 0 && errno != EINTR) {
        error_ = errno;
      } else if (wrote == 0) {
        error_ = EIO;
      }
    }
    setp(bytes_.data(), bytes_.data() + bytes_.size());
    return error_ == 0;
  }

  int fd_;
  std::vector<char> bytes_;
  int error_ = 0;
};

// stream_ takes a pointer to buffer_, so buffer_ must stay declared before it: it is then built
// first and destroyed last.
OutputFile::OutputFile(fs::path target, fs::path temporary, int fd)
    : target_(std::move(target)),
      temporary_(std::move(temporary)),
      buffer_(std::make_unique<Buffer>(fd)),
      stream_(buffer_.get()) {}

OutputFile::~OutputFile() {
  // Commit has already closed the file and renamed or removed the temporary one. After Place
  // temporary_ is empty, so the placed file stays.
  if (committed_) return;
  buffer_->Close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

OutputFile::Opened OutputFile::Open(const fs::path& target, const fs::path& mayWriteIn) {
  Look look = LookAt(target, mayWriteIn);
  if (!look.error.empty()) return {nullptr, std::move(look.error)};
  std::string error;
  if (look.way == Way::Pipe) {
    const int fd = OpenPipe(look.target, error);
    if (fd < 0) return {nullptr, std::move(error)};
    return {std::unique_ptr<OutputFile>(new OutputFile(look.target, {}, fd)), {}};
  }
  if (look.way == Way::Direct) {
    // Opening an alias of a redirected file can start at offset 0; O_APPEND puts the bytes after
    // what the file already holds instead of over it.
    const int flags = DescriptorAlias(target) ? O_WRONLY | O_APPEND : O_WRONLY;
    const int fd = ::open(look.target.c_str(), flags | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {nullptr, ErrorPhrase(errno)};
    return {std::unique_ptr<OutputFile>(new OutputFile(look.target, {}, fd)), {}};
  }
  fs::path temporary;
  const int fd = MakeTemporary(look.target, temporary, error);
  if (fd < 0) return {nullptr, std::move(error)};
  // The file that takes the old one's place keeps its permissions.
  if (look.mode) ::fchmod(fd, *look.mode);
  return {std::unique_ptr<OutputFile>(new OutputFile(look.target, std::move(temporary), fd)), {}};
}

std::string OutputFile::Check(const fs::path& target, const fs::path& mayWriteIn) {
  Look look = LookAt(target, mayWriteIn);
  if (!look.error.empty()) return look.error;
  return look.way == Way::Replace ? FolderProblem(look.target) : std::string();
}

std::string OutputFile::WriteWhole(const fs::path& target, std::string_view bytes,
                                   const fs::path& mayWriteIn) {
  Opened opened = Open(target, mayWriteIn);
  if (!opened.file) return opened.error;
  // The outcome is not tested here, since Buffer keeps a write error for Commit.
  opened.file->stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return opened.file->Commit();
}

bool OutputFile::failed() const {
  return buffer_->error() != 0;
}

std::string OutputFile::Place() {
  if (committed_ || temporary_.empty()) return {};
  stream_.flush();
  if (const int error = buffer_->Sync(); error != 0) return ErrorPhrase(error);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0)
    return fmt::format("cannot put it in place ({})", ErrorPhrase(errno));
  // The open descriptor follows the file, not its name, so later writes land in the target. The
  // empty path tells Commit and the destructor that nothing is left to rename or remove.
  temporary_.clear();
  return {};
}

std::string OutputFile::Commit() {
  if (committed_) return {};
  // Set before anything can fail, so the destructor does no cleanup from here on; the failures
  // below remove the temporary file themselves.
  committed_ = true;
  stream_.flush();
  // On its own disk before it takes the old file's name: a crash leaves one or the other.
  if (!temporary_.empty()) buffer_->Sync();
  // Close returns the first error of the flush, Sync or close, which is why Sync's result is not
  // read above. On a full disk that is ENOSPC, and a file due to be replaced stays as it was.
  if (const int error = buffer_->Close(); error != 0) {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    return ErrorPhrase(error);
  }
  if (temporary_.empty()) return {};
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary_.c_str());
    return fmt::format("cannot put it in place ({})", ErrorPhrase(error));
  }
  return {};
}

}  // namespace hr
