// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/SaveLock.h"

namespace hr {

// The browser's save lock: the page's hold on the tab lock (navigator.locks, or its
// BroadcastChannel stand-in where the page has no lock manager; see page/pre.js), which the
// browser lets go when the tab closes or crashes. The lock manager answers only later, so the
// page asks before the program starts and starts it only when the tab got the lock; a save in
// the page's folder is then locked by the tab, and nothing is written beside it. Under Node the
// save is the host's file and has the desktop's lock.
class WebSaveLock final : public SaveLock {
 public:
  static std::unique_ptr<SaveLock> Take(const std::filesystem::path& file, std::string& error);
  WebSaveLock(const WebSaveLock&) = delete;
  WebSaveLock& operator=(const WebSaveLock&) = delete;

 private:
  WebSaveLock() = default;
};

}  // namespace hr
