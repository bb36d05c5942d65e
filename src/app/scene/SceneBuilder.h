// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "app/scene/GameScene.h"
#include "gameplay/LevelConfig.h"

namespace hr {
class Engine;
}
class MaterialLibrary;

namespace app {

// Assembles the game scene: the camera rig, the player's runner (with the camera viewpoints,
// so that the camera rides along with the run), the rival, the UI canvas and the level
// controller with its theme materials. Everything is built inactive and fully wired before it is
// activated, so that every creation hook finds its fields set.
class SceneBuilder final {
 public:
  static constexpr float kRunnerSpeed = 6.0f;  // world units per second at speed ratio 1
  // The same speed: the track content balances the race (long run-outs after slow sections,
  // where the rival returns to Run and the player keeps the section's mode), so that a player
  // reacting in 0.6-0.9 s wins about half the early levels and flawless play nearly all.
  static constexpr float kRivalSpeed = 6.0f;

  SceneBuilder(hr::Engine& engine, MaterialLibrary& materials,
               std::shared_ptr<LevelsConfig> levels);

  // `devTools`: the debug GUI's test buttons too (developer and QA sessions only).
  GameScene Build(bool devTools = false);

 private:
  hr::Engine& engine_;
  MaterialLibrary& materials_;
  std::shared_ptr<LevelsConfig> levels_;
};

}  // namespace app
