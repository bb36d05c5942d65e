// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "common/AdsType.h"
#include "gameplay/WalkType.h"
#include "platform/engine/Input.h"
#include "platform/sdk/AdPolicy.h"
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
  // What the simulated ad network does from now on.
  struct Ads {
    hr::AdPolicyChange change;
  };
  // A rewarded video asked for with a purpose, as a screen's button asks for one.
  struct AdRequest {
    AdsType type = AdsType::None;
  };
  // A picture of the current frame, as a window of that size would show it, written as PNG.
  struct Screenshot {
    std::filesystem::path out;  // as written: relative to the working folder
    int width = 0;              // pixels; 0 with height: the session's screen
    int height = 0;
  };
  using Action = std::variant<RunFrames, Click, Press, Key, GuiClick, Until, Pref, Dump,
                              ScriptExpectation, Ads, AdRequest, Screenshot>;

  int line = 0;      // 1-based, in the script file
  std::string name;  // the "cmd" as written
  Action action;
};
