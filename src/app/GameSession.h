// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

class FakeRunner;
class GameController;
class SimpleRunnerControl;
class TestControl;

// How a session is set up.
struct GameOptions {
  bool headless = true;
  std::optional<std::uint64_t> seed;    // the engine's random source; unset: from the clock
  std::filesystem::path dataDir;        // empty: the user's data folder
  bool memoryPrefs = false;             // tests: no save file at all
  std::filesystem::path resourcesRoot;  // empty: the default resources folder
};

// One running game: the engine with its systems, the loaded content and the game scene.
// Content errors surface from Create as a message naming the file and the entry.
class GameSession final {
 public:
  struct Created {
    std::unique_ptr<GameSession> session;
    std::string error;  // set when session is null
  };
  static Created Create(const GameOptions& options);
  ~GameSession();

  hr::Engine& engine();
  void Tick(float rawDeltaSeconds = hr::Time::kFixedStep);
  void RunFrames(int count);

  TestControl& level() const;
  SimpleRunnerControl& runner() const;
  FakeRunner& rival() const;
  GameController& rig() const;
  // A scene object by its unique name (UI objects are named after the fields they fill).
  hr::GameObject* Find(std::string_view name) const;
  // Things the player should be told at start (a damaged save file kept aside, ...).
  const std::vector<std::string>& notices() const;

 private:
  GameSession();
  struct State;
  std::unique_ptr<State> state_;
};
