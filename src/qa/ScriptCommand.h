// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "gameplay/WalkType.h"
#include "platform/engine/Input.h"
#include "platform/storage/PrefsStore.h"
#include "qa/ScriptExpectation.h"

// One checked line of an automation script. Everything a command needs is resolved when the
// script is read (mode and key names, frame counts), so a bad line is refused before the first
// frame runs.
struct ScriptCommand {
  struct RunFrames {
    std::int64_t frames = 0;  // "frames", and "seconds" as whole frames
  };
  struct Click {
    std::string name;
  };
  struct Press {
    WalkType mode = WalkType::Crawl;
  };
  struct Key {
    hr::KeyCode key = hr::KeyCode::None;
  };
  struct GuiClick {
    std::string label;
  };
  struct Until {
    std::string event;
    nlohmann::ordered_json where = nlohmann::ordered_json::object();  // fields that must match
    double timeout = 0.0;                                             // seconds
    std::int64_t maxFrames = 0;
  };
  struct Pref {
    std::string key;
    hr::PrefsStore::Value value;
  };
  struct Dump {};
  using Action =
      std::variant<RunFrames, Click, Press, Key, GuiClick, Until, Pref, Dump, ScriptExpectation>;

  int line = 0;      // 1-based, in the script file
  std::string name;  // the "cmd" as written
  Action action;
};
