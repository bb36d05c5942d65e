// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture2D.h"

namespace hr {

// Text drawn on the CPU with the game's UI font, for pictures made without a window (the
// balance report's chart): the same string at the same size gives the same pixels in every
// build, with no font library above the platform layer.
class TextRaster final {
 public:
  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // Null, with the reason in `error`, when the font cannot be opened.
  static std::unique_ptr<TextRaster> Open(std::string& error);
  ~TextRaster();
  TextRaster(const TextRaster&) = delete;
  TextRaster& operator=(const TextRaster&) = delete;

  // One line of white text whose alpha is the glyphs' coverage, as tall as the font's line at
  // `pixelSize`; an empty picture for empty text or text the font cannot draw.
  Texture2D Render(std::string_view text, int pixelSize);

 private:
  TextRaster() = default;

  void* font_ = nullptr;  // the TTF_Font
};

}  // namespace hr
