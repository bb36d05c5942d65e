// SPDX-License-Identifier: MIT
#include "platform/storage/FileSaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "platform/engine/Debug.h"
#include "platform/files/ErrorPhrase.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// The lock file, opened to be written when it can be and read otherwise: flock works on either.
int OpenLockFile(const fs::path& lockFile) {
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  if (fd >= 0) return fd;
  return ::open(lockFile.c_str(), O_RDONLY | kFlags);
}

}  // namespace

fs::path FileSaveLock::LockFileOf(const fs::path& file) {
  return fs::path(file.string() + kSuffix);
}

std::unique_ptr<SaveLock> FileSaveLock::Take(const fs::path& file, std::string& error) {
  const fs::path lockFile = LockFileOf(file);
  std::error_code ignored;
  if (lockFile.has_parent_path()) fs::create_directories(lockFile.parent_path(), ignored);
  const int fd = OpenLockFile(lockFile);
  if (fd < 0) {
    // The folder takes no new file: the store will find it cannot write there either, and say so.
    Debug::Log(fmt::format("FileSaveLock: {} cannot be made ({}); the save is played unlocked",
                           lockFile.string(), ErrorPhrase(errno)));
    return std::unique_ptr<SaveLock>(new FileSaveLock(-1));
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int reason = errno;
    ::close(fd);
    if (reason == EWOULDBLOCK) {
      error = fmt::format("another Hush Run is using this save: {}", file.string());
      return nullptr;
    }
    Debug::Log(fmt::format("FileSaveLock: {} cannot be locked ({}); the save is played unlocked",
                           lockFile.string(), ErrorPhrase(reason)));
    return std::unique_ptr<SaveLock>(new FileSaveLock(-1));
  }
  return std::unique_ptr<SaveLock>(new FileSaveLock(fd));
}

FileSaveLock::~FileSaveLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace hr
