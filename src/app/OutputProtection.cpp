// SPDX-License-Identifier: MIT
#include "app/OutputProtection.h"

#include <filesystem>

#include "app/GameSession.h"
#include "platform/files/OutputGuard.h"
#include "platform/render/Screen.h"
#include "platform/storage/Assets.h"

namespace app {

void ProtectSaveAndContent(const GameOptions& options) {
  using Scope = hr::OutputGuard::Scope;
  // The player's own save is guarded even while a replay plays on a copy of another.
  const std::filesystem::path folder = options.dataDir.empty()
                                           ? std::filesystem::path(hr::Screen::persistentDataPath())
                                           : options.dataDir;
  const std::filesystem::path content =
      options.resourcesRoot.empty() ? hr::Assets::DefaultRoot() : options.resourcesRoot;
  hr::OutputGuard::Protect({
      {folder / GameSession::kSaveFileName, "the save", Scope::Family},
      {content, "the content folder", Scope::Folder},
  });
}

}  // namespace app
