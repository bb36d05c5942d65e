// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Color.h"

namespace hr {

// An RGBA8 image in memory, row 0 at the top. Textures are shared assets, not scene objects.
class Texture2D final {
 public:
  // Larger sides are clamped: a texture that big is a content mistake, not a request.
  static constexpr int kMaxSide = 8192;  // pixels

  Texture2D(int width, int height, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Coordinates outside the image read the nearest edge pixel (clear for an empty image).
  Color GetPixel(int x, int y) const;
  // Writes outside the image are ignored.
  void SetPixel(int x, int y, Color color);
  void Fill(Color color);
  // Tightly packed rows of R, G, B, A bytes.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }

  // PNG bytes of the image, or empty on failure (or for an empty image).
  std::vector<std::uint8_t> EncodeToPNG() const;
  // Decodes PNG bytes, or SVG text rasterised at the size it declares; nullptr if the bytes
  // are neither.
  static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes,
                                           std::string name = {});

 private:
  std::size_t Offset(int x, int y) const;

  int width_ = 0;
  int height_ = 0;
  std::string name_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace hr
