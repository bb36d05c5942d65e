// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/render/Texture2D.h"

class Shape;

// An antialiased painter for the generated art: shapes are painted over each other in drawing
// units (y down), with one pixel of soft edge, and the result becomes a texture. Only plain
// arithmetic is used, so the same drawing gives the same pixels on every run.
class PixelCanvas final {
 public:
  using Brush = std::function<hr::Color(glm::vec2 point)>;

  // `width` x `height` pixels showing `unitsWide` drawing units across.
  PixelCanvas(int width, int height, float unitsWide);

  void Fill(const Shape& shape, hr::Color color);
  void Fill(const Shape& shape, const Brush& brush);
  // A soft shadow: the shape's edge fades out over `blur` units.
  void Shadow(const Shape& shape, hr::Color color, float blur);
  // Paints a picture of the same size over this one.
  void Draw(const PixelCanvas& picture);
  // Paints the shape of a picture of the same size in one colour: where it is opaque.
  void DrawSilhouette(const PixelCanvas& picture, hr::Color color);

  // Drawing units per pixel.
  float pixelSize() const { return 1.0f / scale_; }
  hr::Texture2D ToTexture(std::string name) const;

  // A colour that runs from `top` at y0 to `bottom` at y1.
  static Brush VerticalGradient(float y0, hr::Color top, float y1, hr::Color bottom);
  // A colour that runs from `inner` at `center` to `outer` at `radius`.
  static Brush RadialGradient(glm::vec2 center, float radius, hr::Color inner, hr::Color outer);

 private:
  // Paints with coverage from the distance spread over `edge` units.
  void Cover(const Shape& shape, const Brush& brush, float edge);

  int width_;
  int height_;
  float scale_;                    // pixels per drawing unit
  std::vector<glm::vec4> pixels_;  // premultiplied, row 0 at the top
};
