// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace hr {

// The device as the game sees it: screen size in pixels, model name and the folder where
// the game keeps its saves. The window (or a test) sets them; the defaults are a portrait
// phone screen on a desktop.
class Screen final {
 public:
  static constexpr int kDefaultWidth = 1080;   // pixels
  static constexpr int kDefaultHeight = 1920;  // pixels

  Screen() = delete;

  static int width();
  static int height();
  // Refuses sizes that are not positive, with a log line, and keeps the previous size.
  static void SetSize(int width, int height);

  // "Desktop" unless the platform says otherwise.
  static const std::string& deviceModel();
  static void setDeviceModel(std::string model);

  // The user's data home (BaseDirs) / hushrun until set; empty when there is none.
  static const std::string& persistentDataPath();
  static void setPersistentDataPath(std::string path);

  // Back to the defaults (tests).
  static void Reset();
};

}  // namespace hr
