// SPDX-License-Identifier: MIT
#include "tools/AppIconPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

namespace {

// The drawing is in units of the icon's side, y down.
constexpr int kSamples = 4;              // per pixel and axis
constexpr float kTileMargin = 0.04f;     // clear border, as launcher icons have
constexpr float kTileCorner = 0.19f;     // corner radius of the tile
constexpr float kLimbRadius = 0.034f;    // the runner's arms and legs
constexpr float kTorsoRadius = 0.058f;   // the runner's body
constexpr float kHeadRadius = 0.066f;    // the runner's head
constexpr float kStreakRadius = 0.018f;  // the speed lines behind the runner

constexpr hr::Color kSkyTop{0.16f, 0.25f, 0.47f, 1.0f};
constexpr hr::Color kSkyBottom{0.05f, 0.09f, 0.20f, 1.0f};
constexpr hr::Color kRoof{0.03f, 0.05f, 0.12f, 1.0f};
constexpr hr::Color kRoofEdge{0.25f, 0.36f, 0.60f, 1.0f};
constexpr hr::Color kMoon{0.98f, 0.90f, 0.62f, 1.0f};
constexpr hr::Color kRunner{0.33f, 0.86f, 0.78f, 1.0f};
constexpr hr::Color kStreak{0.33f, 0.86f, 0.78f, 0.45f};
constexpr hr::Color kStar{0.90f, 0.93f, 1.0f, 0.85f};

using glm::vec2;

float Segment(vec2 p, vec2 a, vec2 b, float radius) {
  const vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + t * ab)) - radius;
}

float Circle(vec2 p, vec2 centre, float radius) {
  return glm::length(p - centre) - radius;
}

float RoundedSquare(vec2 p, float margin, float corner) {
  const vec2 half(0.5f - margin - corner);
  const vec2 q = glm::abs(p - vec2(0.5f)) - half;
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

// Head, body, two bent arms and two bent legs, leaning into a run to the right.
float Runner(vec2 p) {
  const vec2 hip{0.46f, 0.63f}, shoulder{0.555f, 0.50f}, head{0.615f, 0.405f};
  float d = std::min(Circle(p, head, kHeadRadius), Segment(p, hip, shoulder, kTorsoRadius));
  const std::array<std::array<vec2, 3>, 4> limbs{{
      {hip, {0.575f, 0.675f}, {0.605f, 0.785f}},       // front leg
      {hip, {0.375f, 0.705f}, {0.285f, 0.745f}},       // back leg
      {shoulder, {0.645f, 0.555f}, {0.695f, 0.495f}},  // front arm
      {shoulder, {0.465f, 0.545f}, {0.395f, 0.505f}},  // back arm
  }};
  for (const auto& limb : limbs)
    d = std::min(
        {d, Segment(p, limb[0], limb[1], kLimbRadius), Segment(p, limb[1], limb[2], kLimbRadius)});
  return d;
}

float Moon(vec2 p) {
  return std::max(Circle(p, {0.745f, 0.235f}, 0.11f), -Circle(p, {0.795f, 0.195f}, 0.092f));
}

float Streaks(vec2 p) {
  return std::min({Segment(p, {0.13f, 0.52f}, {0.25f, 0.52f}, kStreakRadius),
                   Segment(p, {0.10f, 0.60f}, {0.27f, 0.60f}, kStreakRadius),
                   Segment(p, {0.15f, 0.68f}, {0.24f, 0.68f}, kStreakRadius)});
}

float Stars(vec2 p) {
  return std::min({Circle(p, {0.26f, 0.22f}, 0.012f), Circle(p, {0.42f, 0.15f}, 0.009f),
                   Circle(p, {0.52f, 0.27f}, 0.007f), Circle(p, {0.18f, 0.36f}, 0.008f)});
}

// Cheap bounds first: most samples are far from most shapes.
bool Within(vec2 p, vec2 min, vec2 max) {
  return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
}

hr::Color Over(hr::Color under, hr::Color over) {
  const float a = over.a + under.a * (1.0f - over.a);
  if (a <= 0.0f) return hr::colors::kClear;
  const glm::vec3 rgb =
      (glm::vec3(over) * over.a + glm::vec3(under) * under.a * (1.0f - over.a)) / a;
  return {rgb, a};
}

// The colour at one sample point: the tile's layers painted bottom to top.
hr::Color Sample(vec2 p) {
  if (RoundedSquare(p, kTileMargin, kTileCorner) > 0.0f) return hr::colors::kClear;
  hr::Color c = glm::mix(kSkyTop, kSkyBottom, std::clamp((p.y - 0.1f) / 0.8f, 0.0f, 1.0f));
  if (Within(p, {0.15f, 0.13f}, {0.55f, 0.38f}) && Stars(p) <= 0.0f) c = Over(c, kStar);
  if (Within(p, {0.63f, 0.12f}, {0.86f, 0.35f}) && Moon(p) <= 0.0f) c = Over(c, kMoon);
  if (p.y >= 0.80f) c = p.y < 0.815f ? kRoofEdge : kRoof;
  if (Within(p, {0.08f, 0.50f}, {0.29f, 0.70f}) && Streaks(p) <= 0.0f) c = Over(c, kStreak);
  if (Within(p, {0.24f, 0.33f}, {0.74f, 0.83f}) && Runner(p) <= 0.0f) c = kRunner;
  return c;
}

}  // namespace

hr::Texture2D AppIconPainter::Paint(int size) {
  hr::Texture2D icon(size, size, "AppIcon");
  const float step = 1.0f / static_cast<float>(size * kSamples);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Averaged premultiplied, so that the clear outside does not darken the tile's edge.
      glm::vec4 sum(0.0f);
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const vec2 p{(static_cast<float>(x * kSamples + sx) + 0.5f) * step,
                       (static_cast<float>(y * kSamples + sy) + 0.5f) * step};
          const hr::Color c = Sample(p);
          sum += glm::vec4(glm::vec3(c) * c.a, c.a);
        }
      }
      sum /= static_cast<float>(kSamples * kSamples);
      const glm::vec3 rgb = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
      icon.SetPixel(x, y, {rgb, sum.a});
    }
  }
  return icon;
}
