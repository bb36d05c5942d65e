// SPDX-License-Identifier: MIT
#include "tools/AppIconPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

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

// The drawing's shapes, shared by the raster and the vector drawing.
struct Dot {
  vec2 centre;
  float radius;
};
struct Line {
  vec2 from, to;
};
constexpr vec2 kHip{0.46f, 0.63f}, kShoulder{0.555f, 0.50f};
constexpr Dot kHead{{0.615f, 0.405f}, kHeadRadius};
// Two bent legs and two bent arms, each from the body through its joint: leaning into a run.
constexpr std::array<std::array<vec2, 3>, 4> kLimbs{{
    {kHip, {0.575f, 0.675f}, {0.605f, 0.785f}},       // front leg
    {kHip, {0.375f, 0.705f}, {0.285f, 0.745f}},       // back leg
    {kShoulder, {0.645f, 0.555f}, {0.695f, 0.495f}},  // front arm
    {kShoulder, {0.465f, 0.545f}, {0.395f, 0.505f}},  // back arm
}};
constexpr Dot kMoonDisc{{0.745f, 0.235f}, 0.11f};
constexpr Dot kMoonBite{{0.795f, 0.195f}, 0.092f};  // what the crescent leaves out
constexpr std::array<Line, 3> kStreakLines{{
    {{0.13f, 0.52f}, {0.25f, 0.52f}},
    {{0.10f, 0.60f}, {0.27f, 0.60f}},
    {{0.15f, 0.68f}, {0.24f, 0.68f}},
}};
constexpr std::array<Dot, 4> kStarDots{{
    {{0.26f, 0.22f}, 0.012f},
    {{0.42f, 0.15f}, 0.009f},
    {{0.52f, 0.27f}, 0.007f},
    {{0.18f, 0.36f}, 0.008f},
}};
constexpr float kSkyFrom = 0.1f, kSkyTo = 0.9f;  // where the sky's gradient starts and ends
constexpr float kRoofTop = 0.80f, kRoofEdgeBottom = 0.815f;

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
  float d =
      std::min(Circle(p, kHead.centre, kHead.radius), Segment(p, kHip, kShoulder, kTorsoRadius));
  for (const auto& limb : kLimbs)
    d = std::min(
        {d, Segment(p, limb[0], limb[1], kLimbRadius), Segment(p, limb[1], limb[2], kLimbRadius)});
  return d;
}

float Moon(vec2 p) {
  return std::max(Circle(p, kMoonDisc.centre, kMoonDisc.radius),
                  -Circle(p, kMoonBite.centre, kMoonBite.radius));
}

float Streaks(vec2 p) {
  float d = 1.0f;
  for (const Line& line : kStreakLines)
    d = std::min(d, Segment(p, line.from, line.to, kStreakRadius));
  return d;
}

float Stars(vec2 p) {
  float d = 1.0f;
  for (const Dot& star : kStarDots) d = std::min(d, Circle(p, star.centre, star.radius));
  return d;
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

// The colour at one sample point of the tile's layers, painted bottom to top; outside the tile
// the sky and the roof go on as they are.
hr::Color Scene(vec2 p) {
  hr::Color c =
      glm::mix(kSkyTop, kSkyBottom, std::clamp((p.y - kSkyFrom) / (kSkyTo - kSkyFrom), 0.0f, 1.0f));
  if (Within(p, {0.15f, 0.13f}, {0.55f, 0.38f}) && Stars(p) <= 0.0f) c = Over(c, kStar);
  if (Within(p, {0.63f, 0.12f}, {0.86f, 0.35f}) && Moon(p) <= 0.0f) c = Over(c, kMoon);
  if (p.y >= kRoofTop) c = p.y < kRoofEdgeBottom ? kRoofEdge : kRoof;
  if (Within(p, {0.08f, 0.50f}, {0.29f, 0.70f}) && Streaks(p) <= 0.0f) c = Over(c, kStreak);
  if (Within(p, {0.24f, 0.33f}, {0.74f, 0.83f}) && Runner(p) <= 0.0f) c = kRunner;
  return c;
}

hr::Color Tile(vec2 p) {
  if (RoundedSquare(p, kTileMargin, kTileCorner) > 0.0f) return hr::colors::kClear;
  return Scene(p);
}

// The tile's whole square shrunk into the safe zone: the moon's tip, the drawing's farthest
// point from the centre, stays within the circle.
hr::Color FullBleed(vec2 p) {
  return Scene(vec2(0.5f) + (p - vec2(0.5f)) / AppIconPainter::kMaskableSafeZone);
}

template <typename Sampler>
hr::Texture2D PaintWith(int size, Sampler sample) {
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
          const hr::Color c = sample(p);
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

// --- The same drawing as SVG, in a view box of kSvgSide units ---------------------------------

constexpr float kSvgSide = 256.0f;

std::string Number(float unit) {
  return fmt::format("{:.2f}", unit * kSvgSide);
}

std::string Rgb(hr::Color c) {
  const auto channel = [](float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return fmt::format("#{:02x}{:02x}{:02x}", channel(c.r), channel(c.g), channel(c.b));
}

// fill or stroke="#rrggbb", with its opacity when it is see-through.
std::string Colour(const char* what, hr::Color c) {
  std::string paint = fmt::format("{}=\"{}\"", what, Rgb(c));
  if (c.a < 1.0f) paint += fmt::format(" {}-opacity=\"{:.2f}\"", what, c.a);
  return paint;
}

std::string CircleElement(const Dot& dot, const std::string& paint) {
  return fmt::format("<circle cx=\"{}\" cy=\"{}\" r=\"{}\" {}/>", Number(dot.centre.x),
                     Number(dot.centre.y), Number(dot.radius), paint);
}

// A segment with round caps is what Segment() measures: a capsule of the line's half width.
std::string LineElement(vec2 from, vec2 to, float radius, hr::Color colour) {
  return fmt::format(
      "<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\" stroke-width=\"{}\" "
      "stroke-linecap=\"round\" {}/>",
      Number(from.x), Number(from.y), Number(to.x), Number(to.y), Number(2.0f * radius),
      Colour("stroke", colour));
}

}  // namespace

std::string AppIconPainter::Svg() {
  const float tile = 1.0f - 2.0f * kTileMargin;
  std::vector<std::string> out;
  out.push_back(
      fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{0}\" "
                  "viewBox=\"0 0 {0} {0}\">",
                  Number(1.0f)));
  out.push_back("<title>Hush Run</title>");
  out.push_back("<defs>");
  out.push_back(
      fmt::format("<clipPath id=\"tile\"><rect x=\"{0}\" y=\"{0}\" width=\"{1}\" height=\"{1}\" "
                  "rx=\"{2}\"/></clipPath>",
                  Number(kTileMargin), Number(tile), Number(kTileCorner)));
  out.push_back(
      fmt::format("<linearGradient id=\"sky\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"{}\" "
                  "x2=\"0\" y2=\"{}\"><stop offset=\"0\" stop-color=\"{}\"/><stop offset=\"1\" "
                  "stop-color=\"{}\"/></linearGradient>",
                  Number(kSkyFrom), Number(kSkyTo), Rgb(kSkyTop), Rgb(kSkyBottom)));
  out.push_back(fmt::format(
      "<mask id=\"crescent\"><rect width=\"{0}\" height=\"{0}\" fill=\"#fff\"/>{1}</mask>",
      Number(1.0f), CircleElement(kMoonBite, "fill=\"#000\"")));
  out.push_back("</defs>");
  out.push_back("<g clip-path=\"url(#tile)\">");
  out.push_back(
      fmt::format("<rect width=\"{0}\" height=\"{0}\" fill=\"url(#sky)\"/>", Number(1.0f)));
  for (const Dot& star : kStarDots) out.push_back(CircleElement(star, Colour("fill", kStar)));
  out.push_back(fmt::format("<g mask=\"url(#crescent)\">{}</g>",
                            CircleElement(kMoonDisc, Colour("fill", kMoon))));
  out.push_back(fmt::format("<rect y=\"{}\" width=\"{}\" height=\"{}\" {}/>", Number(kRoofTop),
                            Number(1.0f), Number(1.0f - kRoofTop), Colour("fill", kRoof)));
  out.push_back(fmt::format("<rect y=\"{}\" width=\"{}\" height=\"{}\" {}/>", Number(kRoofTop),
                            Number(1.0f), Number(kRoofEdgeBottom - kRoofTop),
                            Colour("fill", kRoofEdge)));
  for (const Line& line : kStreakLines)
    out.push_back(LineElement(line.from, line.to, kStreakRadius, kStreak));
  out.push_back(CircleElement(kHead, Colour("fill", kRunner)));
  out.push_back(LineElement(kHip, kShoulder, kTorsoRadius, kRunner));
  for (const auto& limb : kLimbs) {
    out.push_back(LineElement(limb[0], limb[1], kLimbRadius, kRunner));
    out.push_back(LineElement(limb[1], limb[2], kLimbRadius, kRunner));
  }
  out.push_back("</g>");
  out.push_back("</svg>");
  return fmt::format("{}\n", fmt::join(out, "\n"));
}

hr::Texture2D AppIconPainter::Paint(int size) {
  return PaintWith(size, Tile);
}

hr::Texture2D AppIconPainter::PaintMaskable(int size) {
  return PaintWith(size, FullBleed);
}
