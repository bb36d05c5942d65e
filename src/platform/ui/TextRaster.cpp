// SPDX-License-Identifier: MIT
#include "platform/ui/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace hr {
namespace {

constexpr int kOpenPixels = 16;  // any size: each string sets its own
constexpr int kMaxPixels = 256;  // a larger request is a layout mistake

}  // namespace

std::unique_ptr<TextRaster> TextRaster::Open(std::string& error) {
  // Counted by the library, so that the window's renderer and this one can both hold it.
  if (TTF_Init() != 0) {
    error = std::string("cannot start the font library: ") + TTF_GetError();
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(kFontPath, kOpenPixels);
  if (!font) {
    error = std::string(kFontPath) + ": " + TTF_GetError();
    TTF_Quit();
    return nullptr;
  }
  std::unique_ptr<TextRaster> raster(new TextRaster());
  raster->font_ = font;
  return raster;
}

TextRaster::~TextRaster() {
  TTF_CloseFont(static_cast<TTF_Font*>(font_));
  TTF_Quit();
}

Texture2D TextRaster::Render(std::string_view text, int pixelSize) {
  if (text.empty() || pixelSize <= 0 || pixelSize > kMaxPixels) return Texture2D(0, 0);
  TTF_Font* font = static_cast<TTF_Font*>(font_);
  TTF_SetFontSize(font, pixelSize);
  constexpr SDL_Color kWhite{255, 255, 255, 255};
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, std::string(text).c_str(), kWhite);
  if (!glyphs) return Texture2D(0, 0);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(glyphs);
  if (!rgba) return Texture2D(0, 0);
  Texture2D picture(rgba->w, rgba->h, "text");
  std::vector<std::uint8_t>& pixels = picture.pixels();
  const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
  const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  for (int y = 0; y < rgba->h; ++y)  // both top row first; the surface's rows may be padded
    std::copy_n(rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                rowBytes, pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * y));
  SDL_FreeSurface(rgba);
  return picture;
}

}  // namespace hr
