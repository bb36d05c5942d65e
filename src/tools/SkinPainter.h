// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/render/Texture2D.h"

// Draws every skin: the texture the character wears, its portrait for the store and the
// result screens, and its progress icons. Each skin of the catalogues has a colour and a
// pattern of its own; the rare ones are trimmed with gold or silver.
class SkinPainter final {
 public:
  static constexpr int kTexturePixels = 16;

  SkinPainter() = delete;

  struct Pictures {
    hr::Texture2D texture;   // what the character wears
    hr::Texture2D portrait;  // the character wearing it, on a clear background
    // The icon of the skin being earned: in colour on a badge, and the grey figure that the
    // progress fill uncovers it from.
    hr::Texture2D icon;
    hr::Texture2D iconBackground;
  };

  static Pictures Paint(int id);
  // The skin's colour at a point of its texture, u and v from 0 to 1 (one repeat).
  static hr::Color ColorAt(int id, glm::vec2 uv);
};
