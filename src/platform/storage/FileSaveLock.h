// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/SaveLock.h"

namespace hr {

// The desktop's save lock: flock(2) on a file beside the save ("hushrun.db.lock"), which the
// kernel lets go when the process ends, killed or not. The file itself stays and means
// nothing; only the lock on it counts.
class FileSaveLock final : public SaveLock {
 public:
  static constexpr const char* kSuffix = ".lock";

  static std::unique_ptr<SaveLock> Take(const std::filesystem::path& file, std::string& error);
  ~FileSaveLock() override;
  FileSaveLock(const FileSaveLock&) = delete;
  FileSaveLock& operator=(const FileSaveLock&) = delete;

  static std::filesystem::path LockFileOf(const std::filesystem::path& file);

 private:
  explicit FileSaveLock(int fd) : fd_(fd) {}

  int fd_ = -1;  // -1: nothing could be locked, and nothing can be written either
};

}  // namespace hr
