// SPDX-License-Identifier: MIT
#include "platform/engine/Input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace hr {
namespace {

// Keeps key presses and clicks in two stages: the queue calls append to one set of lists, and the
// queries read the other. BeginFrame moves the first set over the second, so nothing queued shows
// until then. Names and codes convert through one small table, searched in order both ways.
struct InputState {
  std::vector<KeyCode> queuedKeys, keys;
  std::vector<glm::vec2> queuedClicks, clicks;
};

InputState& State() {
  static InputState state;
  return state;
}

constexpr std::array<std::pair<std::string_view, KeyCode>, 16> kKeyNames{{
    {"Q", KeyCode::Q},
    {"Space", KeyCode::Space},
    {"Escape", KeyCode::Escape},
    {"1", KeyCode::Alpha1},
    {"2", KeyCode::Alpha2},
    {"3", KeyCode::Alpha3},
    {"F11", KeyCode::F11},
    {"Start", KeyCode::Start},
    {"PadLeft", KeyCode::PadLeft},
    {"PadRight", KeyCode::PadRight},
    {"PadUp", KeyCode::PadUp},
    {"PadDown", KeyCode::PadDown},
    {"PadA", KeyCode::PadA},
    {"Background", KeyCode::Background},
    {"Foreground", KeyCode::Foreground},
    {"None", KeyCode::None},
}};

}  // namespace

bool Input::GetKeyDown(KeyCode key) {
  const auto& keys = State().keys;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

const std::vector<KeyCode>& Input::KeysDown() {
  return State().keys;
}

const std::vector<glm::vec2>& Input::Clicks() {
  return State().clicks;
}

void Input::QueueKeyDown(KeyCode key) {
  State().queuedKeys.push_back(key);
}
void Input::QueueClick(glm::vec2 screenPosition) {
  State().queuedClicks.push_back(screenPosition);
}

void Input::BeginFrame() {
  InputState& s = State();
  // Leaves the queue empty and replaces last frame's list, so a second call with nothing queued in
  // between clears the keys.
  s.keys = std::exchange(s.queuedKeys, {});
  s.clicks = std::exchange(s.queuedClicks, {});
}

void Input::Reset() {
  // Drops queued input too, not just the current frame's.
  State() = InputState{};
}

KeyCode Input::KeyFromName(std::string_view name) {
  // Exact, case-sensitive match: "space" gives None, just as "None" does.
  for (const auto& [keyName, key] : kKeyNames)
    if (keyName == name) return key;
  return KeyCode::None;
}

std::string_view Input::KeyName(KeyCode key) {
  for (const auto& [keyName, code] : kKeyNames)
    if (code == key) return keyName;
  return "None";
}

}  // namespace hr
