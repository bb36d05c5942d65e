// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

#include <glm/glm.hpp>

#include "tools/SaveToPng.h"

namespace hr {
class Engine;
}

namespace app {

// The skin icon studio, a developer's tool: the character model far below the track, a camera
// filming it into a render texture with a clear background, and the skin icon renderer with
// its "Save" button. Built active and complete; the icons go to `capsFolder`.
class SkinStudioBuilder final {
 public:
  // Far below everything, beyond the reach of the main camera (its far plane is 500 units off).
  static constexpr glm::vec3 kStudioPosition{0.0f, -1000.0f, 0.0f};
  static constexpr int kIconSize = 256;  // pixels, each side
  // Under the resources folder, where the result screens find "Textures/Caps/Skin_<id>".
  static constexpr const char* kCapsFolder = SaveToPng::kContentIconFolder;

  explicit SkinStudioBuilder(hr::Engine& engine) : engine_(engine) {}

  SaveToPng& Build(const std::filesystem::path& capsFolder);

 private:
  hr::Engine& engine_;
};

}  // namespace app
