// SPDX-License-Identifier: MIT
#pragma once

namespace app {

struct GameOptions;

// Tells the output guard what nothing the game writes may land on: the save these options play
// on, with every file that belongs to it (journal, lock, copies kept aside), and the content
// folder. Called as soon as the options are known, before any output is opened.
void ProtectSaveAndContent(const GameOptions& options);

}  // namespace app
