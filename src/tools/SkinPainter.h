// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/render/Texture2D.h"

// Draws every skin: the texture the character wears, its portrait for the store and the
// result screens, and its progress icons. Each skin of the catalogues has a colour and a
// pattern of its own; the rare ones are trimmed with gold or silver.
//
// The texture is laid out for the figure's round parts, which take u around them (0 at the
// front) and v from top to bottom: the pattern repeats a whole number of times around, so
// that there is no seam, and a band across the top and the bottom of every part reads as the
// hood's crown, collar, belt, cuffs and boots.
class SkinPainter final {
 public:
  static constexpr int kTexturePixels = 64;  // each side
  static constexpr int kBandPixels = 6;      // the bands at the top and the bottom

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
  // The rival's outfit, which no skin resembles: charcoal with red hazard stripes.
  static hr::Texture2D PaintRival();
};
