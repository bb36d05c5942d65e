// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/FakeRunner.h"
#include "gameplay/GameController.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/RunSignals.h"
#include "gameplay/SectionGround.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tweens.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/Preferences.h"

namespace gameplay_test {

// A small but complete level scene: the level controller with three buttons, both runners,
// the camera rig, and a level table whose templates the tests make to measure.
class GameplayTest : public ::testing::Test {
 protected:
  static constexpr float kSpeed = 10.0f;

  GameplayTest();
  ~GameplayTest() override;

  // A template of a kind, `length` long along +x, with its end marker and a background.
  SectionGround& MakeTemplate(const std::string& name, SectionType kind, float length = 10.0f);
  // Puts a finish line 1 unit into the finish template (the other tests run past it freely).
  void AddFinishLine();
  // Sets the table to one recipe per entry, all using the same templates.
  void SetTable(std::vector<LevelConfig> recipes);
  LevelConfig Recipe(std::vector<SectionGround*> pool, int length = 0) const;

  // Builds everything and runs the first frame (the level controller's first reset).
  void Boot();
  void Frames(int count, float dt = hr::Time::kFixedStep) { engine.RunFrames(count, dt); }
  void Seconds(float seconds);

  hr::Collider& runnerBody() { return *runner->sceneObject().Get<hr::Collider>(); }
  hr::Collider& rivalBody() { return *rival->sceneObject().Get<hr::Collider>(); }
  hr::SceneObject& Named(const std::string& name) { return *engine.Find(name); }

  std::shared_ptr<hr::MemoryPrefsStore> prefs = std::make_shared<hr::MemoryPrefsStore>();
  std::shared_ptr<hr::PrefsStore> previousPrefs;
  hr::Engine engine;
  TestControl* control = nullptr;
  SimpleRunnerControl* runner = nullptr;
  FakeRunner* rival = nullptr;
  GameController* rig = nullptr;
  hr::Camera* camera = nullptr;
  SectionGround* start = nullptr;
  SectionGround* finish = nullptr;
  std::shared_ptr<LevelsConfig> table = std::make_shared<LevelsConfig>();
  std::vector<int> presses;  // the decision table's row of every press
  hr::Connection pressWatch;
  std::shared_ptr<hr::Material> bodyMaterial =
      std::make_shared<hr::Material>("Body");  // rows of the decision table, in order
};

}  // namespace gameplay_test
