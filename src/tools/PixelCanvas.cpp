// SPDX-License-Identifier: MIT
#include "tools/PixelCanvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "tools/Shape.h"

// Paints shapes into a buffer of premultiplied colours and converts it to a texture at the end.
// Fill and Shadow both lead to Cover, which blends a brush by distance from the outline, while
// Draw and DrawSilhouette combine whole canvases. Each call paints over the earlier ones, so call
// order is layer order. One scale serves both axes: 200 x 100 pixels with unitsWide 100 gives
// scale 2 and shows 50 units down.
PixelCanvas::PixelCanvas(int width, int height, float unitsWide)
    : width_(width),
      height_(height),
      scale_(static_cast<float>(width) / unitsWide),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), glm::vec4(0.0f)) {
}

void PixelCanvas::Fill(const Shape& shape, hr::Color color) {
  Fill(shape, [color](glm::vec2) { return color; });
}

void PixelCanvas::Fill(const Shape& shape, const Brush& brush) {
  Cover(shape, brush, pixelSize());
}

// Moving the outline out by half the blur leaves full colour at the original edge, fading to
// nothing `blur` units outside it. The lower limit of one pixel keeps Cover from dividing by a
// zero edge.
void PixelCanvas::Shadow(const Shape& shape, hr::Color color, float blur) {
  Cover(
      shape.Inflated(blur * 0.5f), [color](glm::vec2) { return color; },
      std::max(blur, pixelSize()));
}

void PixelCanvas::Draw(const PixelCanvas& picture) {
  assert(picture.width_ == width_ && picture.height_ == height_ && "pictures of one size");
  // The picture is premultiplied already, so it is added as it stands; multiplying by its alpha
  // again would darken soft edges.
  for (std::size_t i = 0; i < pixels_.size(); ++i)
    pixels_[i] = picture.pixels_[i] + pixels_[i] * (1.0f - picture.pixels_[i].a);
}

void PixelCanvas::DrawSilhouette(const PixelCanvas& picture, hr::Color color) {
  assert(picture.width_ == width_ && picture.height_ == height_ && "pictures of one size");
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    const float alpha = picture.pixels_[i].a * color.a;
    pixels_[i] = glm::vec4(glm::vec3(color) * alpha, alpha) + pixels_[i] * (1.0f - alpha);
  }
}

void PixelCanvas::Cover(const Shape& shape, const Brush& brush, float edge) {
  // One edge's width of margin around the box, in pixels, clipped to the picture.
  const glm::vec2 lo = (shape.min() - edge) * scale_;
  const glm::vec2 hi = (shape.max() + edge) * scale_;
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
  // The upper bounds are exclusive, hence the extra one. A shape wholly outside the picture gives
  // an empty range.
  const int x1 = std::min(width_, static_cast<int>(std::ceil(hi.x)) + 1);
  const int y1 = std::min(height_, static_cast<int>(std::ceil(hi.y)) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const glm::vec2 point = (glm::vec2(x, y) + 0.5f) / scale_;
      // Distance is negative inside, so t is 0.5 on the outline. With edge 2, a point 0.5 outside
      // has t = 0.25 and coverage 0.0625 * 2.5, about 0.16.
      const float t = std::clamp(0.5f - shape.DistanceAt(point) / edge, 0.0f, 1.0f);
      const float coverage = t * t * (3.0f - 2.0f * t);
      if (coverage <= 0.0f) continue;
      const hr::Color c = brush(point);
      const float alpha = std::clamp(c.a, 0.0f, 1.0f) * coverage;
      glm::vec4& dst = pixels_[static_cast<std::size_t>(y) * width_ + x];
      dst = glm::vec4(glm::vec3(c) * alpha, alpha) + dst * (1.0f - alpha);
    }
}

hr::Texture2D PixelCanvas::ToTexture(std::string name) const {
  hr::Texture2D texture(width_, height_, std::move(name));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const glm::vec4 p = pixels_[static_cast<std::size_t>(y) * width_ + x];
      // A clear pixel keeps no colour, so that equal pictures give equal bytes.
      texture.SetPixel(x, y, p.a > 0.0f ? hr::Color(glm::vec3(p) / p.a, p.a) : hr::colors::kClear);
    }
  return texture;
}

PixelCanvas::Brush PixelCanvas::VerticalGradient(float y0, hr::Color top, float y1,
                                                 hr::Color bottom) {
  return [=](glm::vec2 p) {
    // Equal ends would divide by zero, so that gradient is `top` throughout. From 10 to 30, y = 15
    // gives t = 0.25.
    const float t = y1 == y0 ? 0.0f : std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f);
    return glm::mix(top, bottom, t);
  };
}

PixelCanvas::Brush PixelCanvas::RadialGradient(glm::vec2 center, float radius, hr::Color inner,
                                               hr::Color outer) {
  return [=](glm::vec2 p) {
    return glm::mix(inner, outer, std::clamp(glm::length(p - center) / radius, 0.0f, 1.0f));
  };
}
