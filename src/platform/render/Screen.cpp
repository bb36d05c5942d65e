// SPDX-License-Identifier: MIT
#include "platform/render/Screen.h"

#include <optional>

#include "platform/engine/BaseDirs.h"
#include "platform/engine/Debug.h"

namespace hr {
namespace {

// Keeps the screen size, model name and save folder in one process-wide state, built with the
// defaults on first use and shared by the static accessors. The folder alone starts unset and is
// filled in when it is first asked for, unless a setter got there before.
constexpr const char* kDefaultDeviceModel = "Desktop";
constexpr const char* kDataFolderName = "hushrun";

struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  std::string deviceModel = kDefaultDeviceModel;
  std::optional<std::string> persistentDataPath;  // worked out on first use
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

// Empty when the base-directory rules give no data home: a save under whatever folder the game
// was started from would be lost the next time it starts from another.
std::string DefaultDataPath() {
  const auto home = BaseDirs::DataHome(BaseDirs::Environment::OfProcess());
  return home ? (*home / kDataFolderName).string() : std::string();
}

}  // namespace

int Screen::width() {
  return State().width;
}
int Screen::height() {
  return State().height;
}

void Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Debug::Log("Screen: refusing size " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  State().width = width;
  State().height = height;
}

const std::string& Screen::deviceModel() {
  return State().deviceModel;
}
void Screen::setDeviceModel(std::string model) {
  State().deviceModel = std::move(model);
}

const std::string& Screen::persistentDataPath() {
  auto& path = State().persistentDataPath;
  // Kept once worked out, so later changes to the environment do not move the folder. A path set
  // beforehand wins, even an empty one.
  if (!path) path = DefaultDataPath();
  return *path;
}
void Screen::setPersistentDataPath(std::string path) {
  State().persistentDataPath = std::move(path);
}

void Screen::Reset() {
  // This also unsets the folder, so the next request reads the environment again.
  State() = ScreenState{};
}

}  // namespace hr
