// SPDX-License-Identifier: MIT
#include "tools/SkinPainter.h"

#include <array>
#include <cmath>
#include <string>

#include "tools/ArtPalette.h"
#include "tools/PixelCanvas.h"
#include "tools/Shape.h"

namespace {

constexpr float kUnits = 100.0f;
constexpr int kPortraitPixels = 180;
// One repeat of a pattern, in the units the patterns are drawn in.
constexpr float kTexels = 16.0f;
// One repeat of the texture spans the body's width in the portrait, in drawing units.
constexpr glm::vec2 kBodyOrigin{32.0f, 42.0f};
constexpr float kBodyWidth = 36.0f;

// Twelve hues (degrees), 30 apart, blue first for the default skin. Skins 4 apart share a
// pattern, so their hues are a third of the colour wheel apart.
constexpr std::array<float, 12> kHues{210, 0, 30, 60, 330, 120, 150, 180, 90, 240, 270, 300};
// Each catalogue starts the twelve patterns at another one, so that skins of one index in
// different catalogues wear different patterns as well as different variants.
constexpr int kPatternShiftPerFamily = 4;
constexpr int kPatternCount = 12;
constexpr hr::Color kGoldTrim{1.0f, 0.80f, 0.25f, 1.0f};
constexpr hr::Color kSilverTrim{0.86f, 0.89f, 0.95f, 1.0f};
constexpr hr::Color kSilhouette{0.66f, 0.70f, 0.78f, 1.0f};
constexpr hr::Color kBadgeBehind{0.24f, 0.27f, 0.35f, 0.8f};

enum class Pattern {
  Belt,
  Stripes,
  Checks,
  Dots,  // the first common set
  Columns,
  Diagonal,
  Halves,
  Zigzag,  // the second common set
  Chevron,
  Argyle,
  Stars,
  Bands,   // the rare set
  Hazard,  // the rival's own
};

// How a catalogue varies the patterns that every catalogue shares: turned a quarter and made
// finer, or made coarser, so that no two skins wear the same pattern. Both keep a whole number
// of repeats around a part (three and one), so that no seam shows.
enum class Variant { Plain, TurnedFine, Coarse };
constexpr float kFiner = 1.5f;
constexpr float kCoarser = 0.5f;

struct Look {
  hr::Color primary;
  hr::Color secondary;
  hr::Color dark;
  Pattern pattern;
  Variant variant = Variant::Plain;
  hr::Color crown{};  // the band at the top of every part
};

hr::Color Hsv(float hueDegrees, float saturation, float value) {
  const float h = std::fmod(hueDegrees, 360.0f) / 60.0f;
  const float c = value * saturation;
  const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
  const float m = value - c;
  const int sector = static_cast<int>(h);
  const glm::vec3 rgb = sector == 0   ? glm::vec3(c, x, 0)
                        : sector == 1 ? glm::vec3(x, c, 0)
                        : sector == 2 ? glm::vec3(0, c, x)
                        : sector == 3 ? glm::vec3(0, x, c)
                        : sector == 4 ? glm::vec3(x, 0, c)
                                      : glm::vec3(c, 0, x);
  return {rgb + m, 1.0f};
}

hr::Color Darker(hr::Color color, float factor) {
  return {glm::vec3(color) * factor, color.a};
}

// The catalogue a skin belongs to decides its set of patterns and its tones: bright for the
// first commons, deep with a contrasting colour for the second, trimmed for the rares.
Look LookOf(int id) {
  const int family = id >= 201 ? 2 : id >= 101 ? 1 : 0;
  const int index = ((id - 1) % 100 + 1200) % 12;
  const float hue = kHues[static_cast<std::size_t>(index)];
  const auto pattern =
      static_cast<Pattern>((index + family * kPatternShiftPerFamily) % kPatternCount);
  Look look;
  switch (family) {
    case 0:
      look = {Hsv(hue, 0.72f, 0.92f), Hsv(hue, 0.28f, 1.0f), Hsv(hue, 0.8f, 0.45f), pattern,
              Variant::Plain};
      break;
    case 1:
      look = {Hsv(hue + 12.0f, 0.8f, 0.55f), Hsv(hue + 192.0f, 0.55f, 0.95f),
              Hsv(hue + 12.0f, 0.8f, 0.3f), pattern, Variant::TurnedFine};
      break;
    default:
      look = {Hsv(hue + 6.0f, 0.9f, 0.78f), index % 2 == 0 ? kGoldTrim : kSilverTrim,
              Hsv(hue + 6.0f, 0.9f, 0.32f), pattern, Variant::Coarse};
      break;
  }
  // The rares wear their trim on the crown; the others a darker shade of their colour.
  look.crown = family == 2 ? look.secondary : look.dark;
  return look;
}

// The rival: dark, with thin red stripes slanting across, trimmed in red.
Look RivalLook() {
  return {{0.17f, 0.16f, 0.18f, 1.0f},
          {0.88f, 0.12f, 0.1f, 1.0f},
          {0.08f, 0.08f, 0.09f, 1.0f},
          Pattern::Hazard,
          Variant::Plain,
          {0.88f, 0.12f, 0.1f, 1.0f}};
}

float Wrap(float value, float period) {
  const float r = std::fmod(value, period);
  return r < 0.0f ? r + period : r;
}

bool Odd(float value, float period) {
  return static_cast<int>(std::floor(value / period)) % 2 != 0;
}

// The pattern at coordinates p, 0..16 for one repeat of the plain variant.
hr::Color PatternAt(const Look& look, glm::vec2 p) {
  if (look.variant == Variant::TurnedFine) p = glm::vec2(p.y, p.x) * kFiner;
  if (look.variant == Variant::Coarse) p *= kCoarser;
  const glm::vec2 q{Wrap(p.x, kTexels), Wrap(p.y, kTexels)};
  const float tri = std::fabs(Wrap(q.x, 8.0f) - 4.0f);
  switch (look.pattern) {
    case Pattern::Belt:
      return q.y >= 6.0f && q.y < 9.0f ? look.secondary : look.primary;
    case Pattern::Stripes:
      return Odd(q.y, 2.0f) ? look.secondary : look.primary;
    case Pattern::Checks:
      return Odd(q.x, 4.0f) != Odd(q.y, 4.0f) ? look.secondary : look.primary;
    case Pattern::Dots:
      return glm::length(glm::vec2(Wrap(q.x, 4.0f), Wrap(q.y, 4.0f)) - 2.0f) < 1.25f
                 ? look.secondary
                 : look.primary;
    case Pattern::Columns:  // pinstripes: at no scale the same as the even stripes or halves
      return Wrap(q.x, 4.0f) < 1.0f ? look.secondary : look.primary;
    case Pattern::Diagonal:
      return Odd(q.x + q.y, 4.0f) ? look.secondary : look.primary;
    case Pattern::Halves:
      return q.x < 8.0f ? look.primary : look.secondary;
    case Pattern::Zigzag:
      return Odd(q.y + tri, 4.0f) ? look.secondary : look.primary;
    case Pattern::Chevron: {  // arrows along the part, where the zigzag runs across it
      const float v = q.x + std::fabs(Wrap(q.y, 8.0f) - 4.0f);
      if (Wrap(v, 4.0f) < 1.0f) return look.dark;
      return Odd(v, 4.0f) ? look.secondary : look.primary;
    }
    case Pattern::Argyle: {
      if (Wrap(q.x + q.y, 8.0f) < 0.8f || Wrap(q.x - q.y, 8.0f) < 0.8f) return look.dark;
      const float diamond = std::fabs(Wrap(q.x, 8.0f) - 4.0f) + std::fabs(Wrap(q.y, 8.0f) - 4.0f);
      return diamond < 3.0f ? look.secondary : look.primary;
    }
    case Pattern::Stars: {
      const glm::vec2 l{Wrap(q.x + (Odd(q.y, 8.0f) ? 4.0f : 0.0f), 8.0f) - 4.0f,
                        Wrap(q.y, 8.0f) - 4.0f};
      const bool star = (std::fabs(l.x) < 0.8f && std::fabs(l.y) < 2.6f) ||
                        (std::fabs(l.y) < 0.8f && std::fabs(l.x) < 2.6f);
      return star ? look.secondary : look.primary;
    }
    case Pattern::Bands:
      if (q.y < 3.0f || q.y >= 13.0f) return look.secondary;
      return q.y >= 7.0f && q.y < 9.0f ? look.dark : look.primary;
    case Pattern::Hazard:
      return Wrap(q.x + q.y, 8.0f) < 2.0f ? look.secondary : look.primary;
  }
  return look.primary;
}

// The pattern spread over the body, averaged over four points a pixel, so that diagonals and
// dots stay smooth at portrait size.
PixelCanvas::Brush BodyBrush(const Look& look, float pixelSize) {
  return [look, pixelSize](glm::vec2 point) {
    hr::Color sum(0.0f);
    for (glm::vec2 offset : {glm::vec2(-0.25f, -0.25f), glm::vec2(0.25f, -0.25f),
                             glm::vec2(-0.25f, 0.25f), glm::vec2(0.25f, 0.25f)})
      sum += PatternAt(look, (point + offset * pixelSize - kBodyOrigin) * (kTexels / kBodyWidth));
    return sum * 0.25f;
  };
}

struct Figure {
  Shape legs =
      Shape::Capsule({43, 74}, {42, 87}, 6.5f).Union(Shape::Capsule({57, 74}, {58, 87}, 6.5f));
  Shape shoes =
      Shape::Capsule({38, 89}, {44, 89}, 4.2f).Union(Shape::Capsule({56, 89}, {62, 89}, 4.2f));
  Shape arms = Shape::Capsule({33, 50}, {27, 67}, 6).Union(Shape::Capsule({67, 50}, {73, 67}, 6));
  Shape hands = Shape::Circle({27, 69}, 4.5f).Union(Shape::Circle({73, 69}, 4.5f));
  Shape body = Shape::Box({50, 59}, {18, 17}, 9);
  Shape hood = Shape::Circle({50, 29}, 18);
  Shape face = Shape::Circle({50, 31.5f}, 12.5f);
  Shape eyes = Shape::Circle({45, 31}, 1.9f).Union(Shape::Circle({55, 31}, 1.9f));

  Shape Silhouette() const {
    return legs.Union(shoes).Union(arms).Union(hands).Union(body).Union(hood);
  }
};

void DrawFigure(PixelCanvas& canvas, const Look& look) {
  const Figure f;
  canvas.Shadow(Shape::Ellipse({50, 93}, {25, 4}), ArtPalette::kShadow, 3.0f);
  canvas.Fill(f.Silhouette().Inflated(2.2f), ArtPalette::kInk);
  canvas.Fill(f.legs, Darker(look.dark, 1.2f));
  canvas.Fill(f.shoes, ArtPalette::kInk);
  const PixelCanvas::Brush pattern = BodyBrush(look, canvas.pixelSize());
  canvas.Fill(f.arms, pattern);
  canvas.Fill(f.hands, ArtPalette::kSkinTone);
  canvas.Fill(f.body, pattern);
  canvas.Fill(f.hood, look.primary);
  canvas.Fill(f.face, ArtPalette::kSkinTone);
  canvas.Fill(f.eyes, ArtPalette::kInk);
}

// What the figure wears: the bands, and between them the pattern, twice around every part
// (a whole number of repeats, 16 pattern units to 32 texels), each texel the mean of four
// points so that diagonals and dots keep their shape.
hr::Texture2D WornTexture(const Look& look, const std::string& name) {
  constexpr int kSide = SkinPainter::kTexturePixels;
  constexpr int kBand = SkinPainter::kBandPixels;
  constexpr float kUnitsPerTexel = 2.0f * kTexels / kSide;
  hr::Texture2D texture(kSide, kSide, name);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      if (y < kBand || y >= kSide - kBand) {
        texture.SetPixel(x, y, y < kBand ? look.crown : look.dark);
        continue;
      }
      hr::Color sum(0.0f);
      for (glm::vec2 offset : {glm::vec2(0.25f, 0.25f), glm::vec2(0.75f, 0.25f),
                               glm::vec2(0.25f, 0.75f), glm::vec2(0.75f, 0.75f)})
        sum += PatternAt(look, (glm::vec2(x, y - kBand) + offset) * kUnitsPerTexel);
      texture.SetPixel(x, y, sum * 0.25f);
    }
  return texture;
}

}  // namespace

hr::Texture2D SkinPainter::PaintRival() {
  return WornTexture(RivalLook(), "Rival");
}

SkinPainter::Pictures SkinPainter::Paint(int id) {
  const std::string number = std::to_string(id);
  const Look look = LookOf(id);
  hr::Texture2D texture = WornTexture(look, "Skin_" + number);

  PixelCanvas figure(kPortraitPixels, kPortraitPixels, kUnits);
  DrawFigure(figure, look);
  const Shape badge = Shape::Circle({50, 50}, 47);
  PixelCanvas icon(kPortraitPixels, kPortraitPixels, kUnits);
  icon.Fill(badge, glm::mix(look.secondary, ArtPalette::kWhite, 0.6f));
  icon.Fill(badge.Outline(1.8f), look.primary);
  icon.Draw(figure);
  PixelCanvas background(kPortraitPixels, kPortraitPixels, kUnits);
  background.Fill(badge, kBadgeBehind);
  background.DrawSilhouette(figure, kSilhouette);
  return {std::move(texture), figure.ToTexture("Skin_" + number), icon.ToTexture(number + "_0"),
          background.ToTexture(number + "_1")};
}
