// SPDX-License-Identifier: MIT
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace hr::test {

// Real faults of the file system for the save tests: a read-only file or folder, a disk with
// no room left. The tests run as root here, and root writes through permission bits, so the
// faults are made with mounts in a mount namespace of this process alone (nothing outside it
// ever sees them, and they vanish with the process). Without the right to mount, a read-only
// path falls back to permission bits (which do hold for anyone but root) and a full disk
// cannot be made: `skipReason()` then says why, for GTEST_SKIP.
class FileFaults final {
 public:
  FileFaults() = default;
  ~FileFaults() {
    for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
    std::error_code ignored;
    for (const auto& [path, perms] : permissions_)
      std::filesystem::permissions(path, perms, ignored);
  }
  FileFaults(const FileFaults&) = delete;
  FileFaults& operator=(const FileFaults&) = delete;

  // Empty when the fault is in place.
  const std::string& skipReason() const { return skipReason_; }

  // `path` (a file or a folder) and, for a folder, everything in it can be read, not written.
  bool MakeReadOnly(const std::filesystem::path& path) {
    if (PrivateMounts()) {
      if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return Skip("cannot bind-mount " + path.string());
      mounts_.push_back(path);
      if (::mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return Skip("cannot mount " + path.string() + " read-only");
      return true;
    }
    if (::geteuid() == 0) return Skip("root without the right to mount: " + skipReason_);
    const auto perms = std::filesystem::status(path).permissions();
    permissions_.emplace_back(path, perms);
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    return true;
  }

  // Gives write access back to what MakeReadOnly took it from.
  void Restore() {
    for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
    mounts_.clear();
    std::error_code ignored;
    for (const auto& [path, perms] : permissions_)
      std::filesystem::permissions(path, perms, ignored);
    permissions_.clear();
  }

  // A file system of `bytes` mounted on the (existing, empty) folder.
  bool MountTinyDisk(const std::filesystem::path& folder, std::size_t bytes) {
    if (!PrivateMounts()) return Skip(skipReason_);
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
      return Skip("cannot mount a small tmpfs: " + std::string(std::strerror(errno)));
    mounts_.push_back(folder);
    return true;
  }

  // Takes every byte left on the disk of `folder` into one file; returns that file.
  static std::filesystem::path FillDisk(const std::filesystem::path& folder) {
    const std::filesystem::path filler = folder / "filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::vector<char> block(4096, '\0');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // What is left of the last page, byte by byte.
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
    return filler;
  }

 private:
  bool Skip(std::string reason) {
    skipReason_ = std::move(reason);
    return false;
  }

  // A mount namespace of this process's own, made once; false when mounting is not allowed.
  bool PrivateMounts() {
    static const std::string failure = [] {
      if (::unshare(CLONE_NEWNS) != 0)
        return "no mount namespace of our own (" + std::string(std::strerror(errno)) + ")";
      if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return "cannot make the mounts private (" + std::string(std::strerror(errno)) + ")";
      return std::string();
    }();
    if (!failure.empty()) skipReason_ = failure;
    return failure.empty();
  }

  std::vector<std::filesystem::path> mounts_;
  std::vector<std::pair<std::filesystem::path, std::filesystem::perms>> permissions_;
  std::string skipReason_;
};

}  // namespace hr::test
