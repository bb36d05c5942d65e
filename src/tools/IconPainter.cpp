// SPDX-License-Identifier: MIT
#include "tools/IconPainter.h"

#include "tools/ArtPalette.h"
#include "tools/PixelCanvas.h"
#include "tools/Shape.h"

namespace {

// Every icon is drawn in a square of kUnits drawing units, whatever its pixel size.
constexpr float kUnits = 100.0f;
// Pixel sizes set the resolution alone: shapes are placed in units, so a 128-pixel toggle gets
// 1.28 pixels per unit and its drawing code stays the same at another size.
constexpr int kTogglePixels = 128;
constexpr int kTabWidthPixels = 240;
constexpr int kTabHeightPixels = 96;
// 250 units over 240 pixels make 0.96 pixels per unit, so the 96-pixel height comes to the same
// 100 units as the square icons.
constexpr float kTabUnitsWide = 250.0f;
constexpr int kTilePixels = 200;
constexpr int kKeyPixels = 96;
constexpr int kChestPixels = 200;
constexpr int kCoinPixels = 100;
constexpr float kKeyTiltDegrees = -40.0f;

using P = ArtPalette;

// Scales the alpha the colour already has and does not replace it: 0.3 faded by 0.5 gives 0.15.
hr::Color Faded(hr::Color color, float alpha) {
  return {color.r, color.g, color.b, color.a * alpha};
}

// The rounded plate of a toggle: its face over a darker lip, as if it could be pressed.
void Plate(PixelCanvas& canvas, hr::Color face, hr::Color lip) {
  canvas.Shadow(Shape::Box({50, 53}, {44, 41}, 20), P::kShadow, 4.0f);
  // The lip sits 4 units lower than the face painted over it, so a strip from y 88 to 92 stays
  // visible below.
  canvas.Fill(Shape::Box({50, 51}, {44, 41}, 20), lip);
  canvas.Fill(Shape::Box({50, 47}, {44, 41}, 20), face);
  canvas.Fill(Shape::Box({50, 20}, {34, 6}, 6), P::kHighlight);
}

Shape Speaker() {
  const Shape body = Shape::Box({28, 47}, {7, 9}, 2);
  // The cone's narrow end matches the body's height, y 38 to 56, and starts 3 units inside it, so
  // the two join without a gap.
  const Shape cone = Shape::Polygon({{32, 38}, {47, 25}, {47, 69}, {32, 56}}).Inflated(1.5f);
  return body.Union(cone);
}

Shape Phone() {
  return Shape::Box({50, 47}, {13, 22}, 5);
}

// Screen and button are painted over the white body; given the plate's own face colour, they look
// like holes through the phone.
void PhoneFace(PixelCanvas& canvas, hr::Color screen) {
  canvas.Fill(Phone(), P::kWhite);
  canvas.Fill(Shape::Box({50, 44}, {9, 15}, 2), screen);
  canvas.Fill(Shape::Circle({50, 63.5f}, 2), screen);
}

// A rounded panel: an edge colour round a gradient face.
void Panel(PixelCanvas& canvas, float half, float edge, hr::Color edgeColor, hr::Color top,
           hr::Color bottom) {
  canvas.Shadow(Shape::Box({50, 53}, {half, half}, 14), P::kShadow, 5.0f);
  canvas.Fill(Shape::Box({50, 50}, {half, half}, 14), edgeColor);
  // The inner corner radius shrinks with the edge to keep the rim even round the corners: an edge
  // of 6 leaves a radius of 8. The edge must therefore stay below 14.
  canvas.Fill(Shape::Box({50, 50}, {half - edge, half - edge}, 14 - edge),
              PixelCanvas::VerticalGradient(50 - half, top, 50 + half, bottom));
}

// A four-pointed sparkle.
Shape Sparkle(glm::vec2 at, float size) {
  // The waist between two points lies at 0.22 of the size, so a sparkle of size 5 has tips 5 units
  // out and waists 1.1 units out on both axes.
  const float thin = size * 0.22f;
  return Shape::Polygon({{at.x, at.y - size},
                         {at.x + thin, at.y - thin},
                         {at.x + size, at.y},
                         {at.x + thin, at.y + thin},
                         {at.x, at.y + size},
                         {at.x - thin, at.y + thin},
                         {at.x - size, at.y},
                         {at.x - thin, at.y - thin}});
}

Shape KeyShape() {
  const glm::vec2 pivot{50, 50};
  // The key is laid out flat and tilted at the end. The hole reaches x 31.5 and the shaft starts
  // at 37, so joining the shaft does not fill the hole.
  const Shape bow = Shape::Circle({25, 50}, 16).Minus(Shape::Circle({25, 50}, 6.5f));
  const Shape shaft = Shape::Box({61, 50}, {24, 5}, 2);
  const Shape teeth =
      Shape::Box({72, 59}, {3, 5}, 1).Union(Shape::Box({81, 60.5f}, {3.5f, 6.5f}, 1));
  return bow.Union(shaft).Union(teeth).Rotated(pivot, kKeyTiltDegrees);
}

Shape ChestBody() {
  return Shape::Box({50, 66}, {38, 20}, 5);
}

// Reaches down to y 52, 6 units into the body that starts at 46, so a closed chest has one
// unbroken outline.
Shape ChestLid() {
  return Shape::Box({50, 38}, {38, 14}, 12);
}

// The front of a chest below the rim: planks, fittings and the lock.
void ChestFront(PixelCanvas& canvas) {
  const Shape body = ChestBody();
  canvas.Fill(body, PixelCanvas::VerticalGradient(46, P::kWood, 86, P::kWoodDark));
  for (float y : {62.0f, 74.0f})
    canvas.Fill(Shape::Box({50, y}, {36, 0.8f}), Faded(P::kWoodEdge, 0.4f));
  for (float x : {25.0f, 75.0f})
    canvas.Fill(Shape::Box({x, 66}, {4, 20}, 1.5f).Intersect(body),
                PixelCanvas::VerticalGradient(46, P::kGold, 86, P::kGoldDark));
  // Painted after planks and straps to cover their upper ends; it spans y 46 to 54 and hides the
  // join with a closed lid.
  canvas.Fill(Shape::Box({50, 50}, {40, 4}, 2),
              PixelCanvas::VerticalGradient(46, P::kGoldLight, 54, P::kGoldDark));
  canvas.Fill(Shape::Box({50, 58}, {8, 9.5f}, 2.5f), P::kGoldEdge);
  canvas.Fill(Shape::Box({50, 58}, {6.5f, 8}, 2), P::kGold);
  canvas.Fill(Shape::Circle({50, 56}, 2.3f).Union(Shape::Box({50, 60}, {1.1f, 2.8f})), P::kInk);
}

}  // namespace

hr::Texture2D IconPainter::Sound(bool on) {
  PixelCanvas canvas(kTogglePixels, kTogglePixels, kUnits);
  Plate(canvas, on ? P::kOn : P::kOff, on ? P::kOnLip : P::kOffLip);
  canvas.Fill(Speaker(), P::kWhite);
  if (on) {
    // Both waves share a centre 4 units right of the given one, at x 51, and open to the right at
    // the speaker's mid-height.
    for (float radius : {13.0f, 24.0f})
      canvas.Fill(Shape::Arc({47, 47}, radius, 0, 48, 3.6f).Moved({4, 0}), P::kWhite);
  } else {
    canvas.Fill(Shape::Capsule({61, 38}, {79, 56}, 4).Union(Shape::Capsule({61, 56}, {79, 38}, 4)),
                P::kWhite);
  }
  return canvas.ToTexture(on ? "Volume" : "Mute");
}

hr::Texture2D IconPainter::Haptics(bool on) {
  PixelCanvas canvas(kTogglePixels, kTogglePixels, kUnits);
  const hr::Color face = on ? P::kOn : P::kOff;
  Plate(canvas, face, on ? P::kOnLip : P::kOffLip);
  PhoneFace(canvas, face);
  if (on) {
    for (float radius : {21.0f, 29.0f})
      for (float facing : {0.0f, 180.0f})
        canvas.Fill(Shape::Arc({50, 47}, radius, facing, 26, 3), P::kWhite);
  } else {
    // The wider stroke in the face colour cuts a gap through the phone first; without it the white
    // slash would merge with the white body.
    canvas.Fill(Shape::Capsule({22, 75}, {78, 19}, 7), face);
    canvas.Fill(Shape::Capsule({22, 75}, {78, 19}, 3.5f), P::kWhite);
  }
  return canvas.ToTexture(on ? "Haptic" : "Haptic02");
}

hr::Texture2D IconPainter::Tab(bool selected) {
  PixelCanvas canvas(kTabWidthPixels, kTabHeightPixels, kTabUnitsWide);
  const glm::vec2 half{121, 40};
  canvas.Fill(Shape::Box({125, 54}, half, 24), selected ? P::kWarmLip : P::kSlateLip);
  // The gradient's ends, 8 and 88, are the face's top and bottom edges. The lip lies 6 units lower
  // and shows beneath.
  canvas.Fill(Shape::Box({125, 48}, half, 24),
              selected ? PixelCanvas::VerticalGradient(8, P::kWarmTop, 88, P::kWarmBottom)
                       : PixelCanvas::VerticalGradient(8, P::kSlateTop, 88, P::kSlateBottom));
  canvas.Fill(Shape::Box({125, 22}, {104, 7}, 7), P::kHighlight);
  return canvas.ToTexture(selected ? "Button4" : "Button2");
}

hr::Texture2D IconPainter::TileFrame(Tile tile) {
  PixelCanvas canvas(kTilePixels, kTilePixels, kUnits);
  switch (tile) {
    case Tile::Equipped:
      Panel(canvas, 45, 6, P::kOn, P::kChosenTop, P::kChosenBottom);
      // The badge touches the panel's outer bounds, x 95 and y 5; the smaller circle on top leaves
      // a white ring 2.5 units wide.
      canvas.Fill(Shape::Circle({82, 18}, 13), P::kWhite);
      canvas.Fill(Shape::Circle({82, 18}, 10.5f), P::kOn);
      canvas.Fill(Shape::Capsule({76.5f, 18.5f}, {80.5f, 22.5f}, 2.2f)
                      .Union(Shape::Capsule({80.5f, 22.5f}, {87.5f, 13.5f}, 2.2f)),
                  P::kWhite);
      return canvas.ToTexture("CaseSelect");
    case Tile::Owned:
      Panel(canvas, 45, 4, P::kPanelEdge, P::kPanelTop, P::kPanelBottom);
      return canvas.ToTexture("Case Unlock");
    case Tile::Locked:
      Panel(canvas, 45, 4, P::kNavyEdge, P::kNavyTop, P::kNavyBottom);
      // The half circle ends at x 39 and 61, where the two straight legs take over. The legs run
      // to y 52, below the lock body's top at 48, which hides their ends.
      canvas.Fill(Shape::Arc({50, 45}, 11, -90, 90, 3.5f)
                      .Union(Shape::Capsule({39, 45}, {39, 52}, 3.5f))
                      .Union(Shape::Capsule({61, 45}, {61, 52}, 3.5f)),
                  P::kLockMetal);
      canvas.Fill(Shape::Box({50, 61}, {17, 13}, 4), P::kLockMetal);
      // The keyhole takes the panel's lower colour, so it reads as an opening in the metal.
      canvas.Fill(Shape::Circle({50, 58}, 3.5f).Union(Shape::Box({50, 64}, {1.6f, 4})),
                  P::kNavyBottom);
      return canvas.ToTexture("CaseLock");
  }
  // Reached for a value outside the three cases above, which gives an unpainted texture.
  return canvas.ToTexture("Tile");
}

hr::Texture2D IconPainter::Key(bool held) {
  PixelCanvas canvas(kKeyPixels, kKeyPixels, kUnits);
  const Shape key = KeyShape();
  canvas.Shadow(key.Moved({0, 3}), P::kShadow, 4.0f);
  // The grown copy goes under the key, so what remains visible of it is a rim of 3.5 units.
  canvas.Fill(key.Inflated(3.5f), held ? P::kGoldEdge : P::kGreyKeyEdge);
  canvas.Fill(key, held ? PixelCanvas::VerticalGradient(10, P::kGoldLight, 90, P::kGold)
                        : PixelCanvas::VerticalGradient(10, P::kWhite, 90, P::kGreyKey));
  // The glint's radius of 11.5 runs between the bow's hole at 6.5 and its outer edge at 16. It
  // needs the same pivot and tilt as KeyShape to stay on the bow.
  canvas.Fill(Shape::Arc({25, 50}, 11.5f, -135, 40, 1.6f).Rotated({50, 50}, kKeyTiltDegrees),
              Faded(P::kWhite, held ? 0.7f : 0.5f));
  return canvas.ToTexture(held ? "Key2" : "GreyKey");
}

hr::Texture2D IconPainter::Chest(bool open) {
  PixelCanvas canvas(kChestPixels, kChestPixels, kUnits);
  // The glow goes down first, behind the chest, and fades to zero alpha at its own radius, so the
  // circle shows no edge.
  if (open)
    canvas.Fill(Shape::Circle({50, 42}, 46),
                PixelCanvas::RadialGradient({50, 42}, 46, {1.0f, 0.95f, 0.6f, 0.9f},
                                            {1.0f, 0.9f, 0.5f, 0.0f}));
  canvas.Shadow(Shape::Ellipse({50, 88}, {38, 5}), P::kShadow, 3.0f);
  if (open) {
    // The raised lid is 72 units wide at the hinge and 58 at the top, which makes it appear to
    // lean back.
    const Shape lid = Shape::Polygon({{14, 42}, {86, 42}, {79, 14}, {21, 14}});
    canvas.Fill(lid.Inflated(2.5f), P::kWoodEdge);
    canvas.Fill(lid, PixelCanvas::VerticalGradient(14, P::kWoodDark, 42, P::kWood));
    canvas.Fill(Shape::Polygon({{22, 42}, {30, 42}, {29, 14}, {23, 14}})
                    .Union(Shape::Polygon({{70, 42}, {78, 42}, {77, 14}, {71, 14}})),
                P::kGoldDark);
    canvas.Fill(ChestBody().Inflated(2.5f), P::kWoodEdge);
    canvas.Fill(Shape::Box({50, 48}, {36, 5}, 3), {0.25f, 0.13f, 0.06f, 1.0f});
    // Each vector packs x, y and radius. The middle coin comes last to overlap its neighbours, and
    // ChestFront is drawn afterwards so that its rim covers the coins' lower parts.
    for (glm::vec3 coin : {glm::vec3(38, 45, 6), glm::vec3(62, 45, 6), glm::vec3(50, 42, 7)}) {
      canvas.Fill(Shape::Circle({coin.x, coin.y}, coin.z + 1.2f), P::kGoldEdge);
      canvas.Fill(
          Shape::Circle({coin.x, coin.y}, coin.z),
          PixelCanvas::VerticalGradient(coin.y - coin.z, P::kGoldLight, coin.y + coin.z, P::kGold));
    }
    ChestFront(canvas);
    for (glm::vec3 star : {glm::vec3(18, 20, 6), glm::vec3(84, 26, 5), glm::vec3(63, 8, 4)})
      canvas.Fill(Sparkle({star.x, star.y}, star.z), P::kWhite);
    return canvas.ToTexture("Chest_Open");
  }
  // Body and lid are joined before growing, which gives one outline round both and no dark line
  // between them.
  canvas.Fill(ChestBody().Union(ChestLid()).Inflated(2.5f), P::kWoodEdge);
  canvas.Fill(ChestLid(), PixelCanvas::VerticalGradient(24, P::kWoodLight, 50, P::kWood));
  for (float x : {25.0f, 75.0f})
    canvas.Fill(Shape::Box({x, 38}, {4, 14}, 1.5f).Intersect(ChestLid()),
                PixelCanvas::VerticalGradient(24, P::kGoldLight, 50, P::kGold));
  canvas.Fill(Shape::Box({50, 30}, {30, 2.5f}, 2.5f), P::kHighlight);
  ChestFront(canvas);
  return canvas.ToTexture("Chest_Close");
}

hr::Texture2D IconPainter::ChestBackground(bool opened) {
  PixelCanvas canvas(kTilePixels, kTilePixels, kUnits);
  if (!opened) {
    Panel(canvas, 46, 4, P::kNavyEdge, P::kNavyTop, P::kNavyBottom);
    canvas.Fill(Shape::Circle({50, 50}, 30), Faded(P::kWhite, 0.07f));
    return canvas.ToTexture("Chest_Bg");
  }
  Panel(canvas, 46, 5, P::kGoldDark, {1.0f, 0.98f, 0.88f, 1.0f}, {1.0f, 0.86f, 0.55f, 1.0f});
  // White fades out towards radius 36, while the corner sparkles sit about 47 units from the
  // centre, clear of the glow.
  canvas.Fill(
      Shape::Circle({50, 50}, 36),
      PixelCanvas::RadialGradient({50, 50}, 36, Faded(P::kWhite, 0.8f), Faded(P::kWhite, 0.0f)));
  for (glm::vec3 star :
       {glm::vec3(17, 17, 5), glm::vec3(83, 17, 4), glm::vec3(83, 83, 5), glm::vec3(17, 83, 4)})
    canvas.Fill(Sparkle({star.x, star.y}, star.z), P::kGold);
  return canvas.ToTexture("Case Chest Unlock");
}

hr::Texture2D IconPainter::Coin() {
  PixelCanvas canvas(kCoinPixels, kCoinPixels, kUnits);
  canvas.Shadow(Shape::Circle({50, 53}, 44), P::kShadow, 4.0f);
  canvas.Fill(Shape::Circle({50, 50}, 45), P::kGoldDark);
  // The face is smaller and 3 units higher than the dark disc, leaving 1 unit of rim above and 7
  // below, which gives the coin its thickness.
  canvas.Fill(Shape::Circle({50, 47}, 41),
              PixelCanvas::VerticalGradient(6, P::kGoldLight, 88, P::kGold));
  canvas.Fill(Shape::Circle({50, 47}, 32).Outline(2), Faded(P::kGoldDark, 0.6f));
  const Shape gem = Shape::Polygon({{50, 27}, {65, 42}, {50, 67}, {35, 42}});
  canvas.Fill(gem.Inflated(2.2f), P::kGoldEdge);
  canvas.Fill(gem, P::kGem);
  // The light triangle covers the gem above its widest line at y 42; the faint sliver after it
  // brightens part of the lower right.
  canvas.Fill(Shape::Polygon({{50, 27}, {65, 42}, {35, 42}}), P::kGemLight);
  canvas.Fill(Shape::Polygon({{50, 42}, {57, 42}, {50, 67}}), Faded(P::kWhite, 0.35f));
  // A radius of 36 keeps the glint between the engraved ring at 32 and the face's edge at 41.
  canvas.Fill(Shape::Arc({50, 47}, 36, -135, 28, 2.5f), Faded(P::kWhite, 0.75f));
  return canvas.ToTexture("Gem");
}
