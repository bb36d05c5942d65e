// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/RunObserver.h"

class GameSession;

// What happened during a QA run, as one stream of events: every log line, delayed call,
// trigger contact, mode change, movement-button press and pointer click, plus the start,
// pass and fail of every run, which are read off the game's state after each frame.
// Listeners hear every event as it happens (scripts wait on them, bots count them); with an
// output, each event is also written as one JSON line carrying its frame and time.
//
// The trace hooks itself into the engine and the runners for its lifetime; one at a time.
class Trace final {
 public:
  using Event = nlohmann::ordered_json;
  using Listener = std::function<void(const Event& event)>;

  Trace(GameSession& session, std::ostream* out);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  void Listen(Listener listener);
  // Adds an event to the stream; `event` holds "event" (its name) and its own fields.
  void Emit(Event event);
  // After every frame: a run that began or ended in it becomes a "start", "pass" or "fail".
  void EndFrame();

  // The form of every trace and dump line: {"frame":N,"time":T, ...the body's fields}, with the
  // time in fixed precision so that repeated runs print the same bytes.
  static std::string Line(std::int64_t frame, double time, const nlohmann::ordered_json& body);
  // Seconds as the lines print them.
  static double Rounded(double seconds);
  static constexpr int kTimeDecimals = 3;

 private:
  class LogTap;
  struct RunStart {
    int level = 0;
    int recipe = -1;
    double time = 0.0;
  };

  void InstallHooks();
  void RemoveHooks();

  GameSession& session_;
  std::ostream* out_;
  std::vector<Listener> listeners_;
  std::shared_ptr<LogTap> logTap_;
  decltype(RunObserver::onModeChange) previousModeHook_;
  decltype(RunObserver::onPress) previousPressHook_;
  bool wasRunning_ = false;
  RunStart run_;
};
