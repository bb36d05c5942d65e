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
#include "platform/sdk/AdPolicy.h"
#include "qa/SessionView.h"

class FakeRunner;
class GameController;
class MaterialLibrary;
class SimpleRunnerControl;
class TestControl;
struct GameContent;
namespace hr {
class GameWindow;
class PrefsStore;
}  // namespace hr

namespace app {

struct GameScene;

// How a session is set up.
struct GameOptions {
  bool headless = true;
  // The engine's random source. Unset: a fixed seed headless (runs repeat exactly), fresh
  // entropy in a window.
  std::optional<std::uint64_t> seed;
  std::filesystem::path dataDir;  // empty: the user's data folder
  bool memoryPrefs = false;       // tests: no save file at all
  // Set: the session plays on this store instead of a save file (a replay's copy of the save
  // it was recorded with); dataDir and memoryPrefs are then not used.
  std::shared_ptr<hr::PrefsStore> prefs;
  std::filesystem::path resourcesRoot;  // empty: the default resources folder
  // What the simulated ad network does; unset: every ad fills after 1 s and, headless, is
  // watched to the end (in a window the player closes it).
  std::optional<hr::AdPolicy> ads;
  // Headless: whether the stand-in phone supports rich haptics. A window asks for a game
  // controller that can rumble instead.
  bool hapticsSupported = true;
  // What the notch helper answers, e.g. "1_0,0,1080,80"; "0": no notch.
  std::string notch = "0";
  // The developer's tools (the debug GUI's Win and Fail buttons, the skin icon studio and its
  // "Save"): with --dev and in QA scripts; never for players.
  bool devTools = false;
  std::filesystem::path skinIconFolder;  // where "Save" writes; empty: the resources' Textures/Caps
  // What the sound and GL drivers print as a window opens reaches stderr (--verbose).
  bool verbose = false;
};

// One running game: the engine with its systems, the loaded content and the game scene.
// Content errors surface from Create as a message naming the file and the entry. One session
// lives at a time (the engine is one per process); a second Create while one lives fails.
// The QA interface watches it through the view it owns.
class GameSession final : public SessionView {
 public:
  static constexpr std::uint64_t kHeadlessSeed = 1;
  static constexpr const char* kSaveFileName = "hushrun.db";
  // Beside the save, apart from it: the window's size and fullscreen state between launches.
  static constexpr const char* kWindowFileName = "window.json";

  // Why Create failed, for callers that answer differently (no display: suggest --headless).
  // Save: another game plays on it, or it may not be read.
  enum class Failure { None, Busy, DataFolder, Content, Window, Save };
  struct Created {
    std::unique_ptr<GameSession> session;
    std::string error;  // set when session is null
    Failure failure = Failure::None;
  };
  static Created Create(const GameOptions& options);
  // Fresh installs on `resources` (empty: the default folder) for the QA reports.
  static SessionView::Opener FreshInstalls(std::filesystem::path resources);
  ~GameSession() override;
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  hr::Engine& engine() override;
  // One frame; headless runs pass the fixed step, a window passes the measured frame time.
  void Tick(float rawDeltaSeconds = hr::Time::kFixedStep) override;
  void RunFrames(int count);

  TestControl& level() const override;
  SimpleRunnerControl& runner() const override;
  FakeRunner& rival() const override;
  GameController& rig() const override;
  // A scene object by its unique name (UI objects are named after the fields they fill); then,
  // for objects made during play such as the track "Root", the first live one of that name.
  hr::SceneObject* Find(std::string_view name) const override;
  const LevelsConfig& levels() const override;
  InGameUIController* results() const override;
  OpenBoxUIController* chest() const override;
  CommonUIControl* home() const override;
  SettingWindow* settings() const override;
  GameProgress* progress() const override;
  UnlockPage* unlockPage() const override;
  // Things the player should be told at start (a damaged save file kept aside, ...).
  const std::vector<std::string>& notices() const;

  const GameOptions& options() const;
  const GameScene& scene() const;
  const GameContent& content() const;
  MaterialLibrary& materials() const;
  // The window of a windowed session, open; nullptr headless.
  hr::GameWindow* window() const;

 private:
  void OpenSoundDevice();
  GameSession();
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace app
