// SPDX-License-Identifier: MIT
#include "platform/storage/SaveLock.h"

#include "platform/storage/FileSaveLock.h"

namespace hr {

// Hands the request to FileSaveLock, whose result and error text reach the caller unchanged.
std::unique_ptr<SaveLock> SaveLock::Take(const std::filesystem::path& file, std::string& error) {
  return FileSaveLock::Take(file, error);
}

}  // namespace hr
