// SPDX-License-Identifier: MIT
#include "app/GameContentCheck.h"

#include "app/GameSession.h"

namespace app {

ContentCheck::Report CheckGameContent(const std::filesystem::path& resourcesRoot) {
  GameOptions options;
  options.headless = true;
  // Without a save file, Create needs no data folder and takes no save lock, so a game in another
  // process may hold the save meanwhile.
  options.memoryPrefs = true;
  options.resourcesRoot = resourcesRoot;
  GameSession::Created created = GameSession::Create(options);
  if (!created.session) return {{created.error}, 0, 0, 0};
  return ContentCheck::Of(resourcesRoot, created.session->content(), created.session->materials());
}

}  // namespace app
