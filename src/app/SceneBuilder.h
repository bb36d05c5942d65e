// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "app/GameScene.h"
#include "gameplay/LevelConfig.h"

namespace hr {
class Engine;
}
class MaterialLibrary;

// Assembles the game scene: the camera rig, the player's runner (with the camera viewpoints,
// so that the camera rides along with the run), the rival, the UI canvas and the level
// controller with its theme materials. Everything is built inactive and fully wired before it is
// activated, so that every creation hook finds its fields set.
class SceneBuilder final {
 public:
  static constexpr float kRunnerSpeed = 6.0f;  // world units per second at speed ratio 1
  // A little slower: the player cannot switch back to Run between sections (Run has no button)
  // while the rival can, so at equal speed even flawless play lost about half the early levels.
  static constexpr float kRivalSpeed = 5.5f;
  static constexpr float kRivalOffset = 4.0f;  // world units along +z

  SceneBuilder(hr::Engine& engine, MaterialLibrary& materials,
               std::shared_ptr<LevelsConfig> levels);

  GameScene Build();

 private:
  hr::Engine& engine_;
  MaterialLibrary& materials_;
  std::shared_ptr<LevelsConfig> levels_;
};
