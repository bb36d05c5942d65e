// SPDX-License-Identifier: MIT
#include "platform/web/WebSaveLock.h"

#include <emscripten.h>

#include <fmt/format.h>

#include "platform/storage/FileSaveLock.h"
#include "platform/storage/SaveSync.h"

namespace hr {
namespace {

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, hr_web_tab_holds_save, (), {
  return Module.hushrunPage && Module.hushrunPage.tabHeld ? 1 : 0;
});
// clang-format on

}  // namespace

std::unique_ptr<SaveLock> SaveLock::Take(const std::filesystem::path& file, std::string& error) {
  return WebSaveLock::Take(file, error);
}

std::unique_ptr<SaveLock> WebSaveLock::Take(const std::filesystem::path& file, std::string& error) {
  if (!SaveSync::Snapshotted(file.parent_path())) return FileSaveLock::Take(file, error);
  if (hr_web_tab_holds_save() != 1) {
    error = fmt::format("another Hush Run is using this save: {}", file.string());
    return nullptr;
  }
  return std::unique_ptr<SaveLock>(new WebSaveLock());
}

}  // namespace hr
