// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace hr {
class Engine;
class SceneObject;
}  // namespace hr
class CommonUIControl;
class FakeRunner;
class GameController;
class GameProgress;
class InGameUIController;
class OpenBoxUIController;
class SettingWindow;
class SimpleRunnerControl;
class TestControl;
class UnlockPage;
struct LevelsConfig;

// What the QA interface sees of a running game: the engine, the components that the dump, the
// trace and the bots read, and a frame played when it asks. The QA interface owns this view and
// the program's session implements it, so that qa needs nothing of the program it is built into.
class SessionView {
 public:
  // A session for a report that plays many runs, or why there is none.
  struct Opened {
    std::unique_ptr<SessionView> session;
    std::string error;  // set when session is null
  };
  // Opens a fresh install (headless, with no save file) whose random source is seeded by `seed`.
  using Opener = std::function<Opened(std::uint64_t seed)>;

  virtual ~SessionView() = default;

  virtual hr::Engine& engine() = 0;
  // One frame of `rawDeltaSeconds`, as the program would play it.
  virtual void Tick(float rawDeltaSeconds) = 0;

  virtual TestControl& level() const = 0;
  virtual SimpleRunnerControl& runner() const = 0;
  virtual FakeRunner& rival() const = 0;
  virtual GameController& rig() const = 0;
  // A scene object by its unique name; then, for objects made during play such as the track
  // "Root", the first live one of that name.
  virtual hr::SceneObject* Find(std::string_view name) const = 0;
  // The level table that the session plays.
  virtual const LevelsConfig& levels() const = 0;

  // The screens; nullptr where the scene has none.
  virtual InGameUIController* results() const = 0;
  virtual OpenBoxUIController* chest() const = 0;
  virtual CommonUIControl* home() const = 0;
  virtual SettingWindow* settings() const = 0;
  virtual GameProgress* progress() const = 0;
  virtual UnlockPage* unlockPage() const = 0;
};
