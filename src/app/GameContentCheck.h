// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

#include "content/ContentCheck.h"

namespace app {

// `hushrun --check-content`: starts the game headless on `resourcesRoot`, without a save, so
// that the content is loaded and the scene built exactly as a player's game does, and every
// asset the code and the content refer to has been registered; then checks them all. A
// content file that the game refuses is the one problem. Call it while no game session runs.
ContentCheck::Report CheckGameContent(const std::filesystem::path& resourcesRoot);

}  // namespace app
