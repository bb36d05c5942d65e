// SPDX-License-Identifier: MIT
// The application icon: the committed file is the painter's drawing, and it reads as an icon.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Texture2D.h"
#include "support/TempDir.h"
#include "tools/AppIconPainter.h"

namespace tools_test {
namespace {

// Decodes the icon file committed under the source tree and compares it with what the painter
// draws now. One test wants the same pixels at the default size; the other needs no file and looks
// only at the alpha of fresh drawings at three sizes.
std::shared_ptr<hr::Texture2D> CommittedIcon() {
  const std::filesystem::path file = std::filesystem::path(HR_SOURCE_DIR) / "resources" /
                                     (std::string(AppIconPainter::kResourcePath) + ".png");
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return hr::Texture2D::Decode(bytes, "AppIcon");
}

TEST(AppIconTest, TheCommittedIconIsTheCurrentDrawing) {
  const std::shared_ptr<hr::Texture2D> committed = CommittedIcon();
  ASSERT_NE(committed, nullptr) << "resources/Texture/AppIcon.png is missing or damaged";
  const hr::Texture2D painted = AppIconPainter::Paint();
  ASSERT_EQ(committed->width(), AppIconPainter::kSize);
  ASSERT_EQ(committed->height(), AppIconPainter::kSize);
  // Compared inside EXPECT_TRUE, so a failure prints the hint below and not two pixel buffers.
  EXPECT_TRUE(committed->pixels() == painted.pixels())
      << "the drawing changed: run hushrun-icon --out resources/Texture/AppIcon.png";
}

TEST(AppIconTest, ATileWithClearCornersAndSolidInsideAtEverySize) {
  for (const int size : {16, 48, 256}) {
    SCOPED_TRACE(size);
    const hr::Texture2D icon = AppIconPainter::Paint(size);
    ASSERT_EQ(icon.width(), size);
    ASSERT_EQ(icon.height(), size);
    // The last valid index, 15 for a 16 pixel icon; the four pairs below are the corner texels.
    const int last = size - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
      EXPECT_EQ(icon.GetPixel(x, y).a, 0.0f) << x << "," << y;
    EXPECT_EQ(icon.GetPixel(size / 2, size / 2).a, 1.0f);
    // An eighth of the way along the middle column: row 2 of 16, 6 of 48, 32 of 256.
    EXPECT_EQ(icon.GetPixel(size / 2, size / 8).a, 1.0f);  // the tile reaches near the edge
  }
}

// A phone crops a maskable icon to its own shape, anything from a square to the circle of the
// safe zone: no pixel may be see-through, and the runner and the moon must lie inside the circle.
TEST(AppIconTest, AMaskableIconIsOpaqueWithItsFiguresInsideTheSafeZone) {
  constexpr int kSide = 192;
  const hr::Texture2D icon = AppIconPainter::PaintMaskable(kSide);
  ASSERT_EQ(icon.width(), kSide);
  const float safe = 0.5f * AppIconPainter::kMaskableSafeZone * kSide;
  // The runner's teal and the moon's yellow are far from every sky, roof and star colour.
  const auto figure = [](hr::Color c) {
    const bool runner = c.g > 0.7f && c.b > 0.6f && c.r < 0.5f;
    const bool moon = c.r > 0.9f && c.g > 0.8f && c.b < 0.75f;
    return runner || moon;
  };
  int figures = 0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const hr::Color c = icon.GetPixel(x, y);
      ASSERT_EQ(c.a, 1.0f) << x << "," << y;
      if (!figure(c)) continue;
      ++figures;
      EXPECT_LE(glm::length(glm::vec2(x + 0.5f, y + 0.5f) - glm::vec2(kSide / 2.0f)), safe)
          << "a figure outside the safe zone at " << x << "," << y;
    }
  }
  EXPECT_GT(figures, kSide * kSide / 50) << "the runner and the moon are drawn";
}

// The scalable icon is the same drawing: drawn by an SVG renderer at the raster's size, it differs
// from the painter's pixels only at the anti-aliased edges. Needs rsvg-convert (librsvg2-bin).
TEST(AppIconTest, TheSvgDrawsWhatThePainterPaints) {
  if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "rsvg-convert is not installed (scripts/install-deps.sh installs it)";
  hr::test::TempDir dir("hr_svg_icon");
  const std::filesystem::path svg = dir.path() / "hushrun.svg";
  const std::filesystem::path png = dir.path() / "hushrun.png";
  std::ofstream(svg) << AppIconPainter::Svg();
  const std::string command =
      "rsvg-convert -w 256 -h 256 -o '" + png.string() + "' '" + svg.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(png, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const auto drawn = hr::Texture2D::Decode(bytes, "svg");
  ASSERT_NE(drawn, nullptr);
  const hr::Texture2D painted = AppIconPainter::Paint();
  ASSERT_EQ(drawn->width(), painted.width());
  // A channel more than 24 of 255 apart is a shape out of place, not a softer edge.
  constexpr int kTolerance = 24;
  int apart = 0;
  const auto& a = drawn->pixels();
  const auto& b = painted.pixels();
  for (std::size_t i = 0; i < a.size(); i += 4)
    for (std::size_t c = 0; c < 4; ++c)
      if (std::abs(int(a[i + c]) - int(b[i + c])) > kTolerance) {
        ++apart;
        break;
      }
  EXPECT_LT(apart, 256 * 256 / 100) << "pixels apart of 65,536";
}

}  // namespace
}  // namespace tools_test
