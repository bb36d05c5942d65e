// SPDX-License-Identifier: MIT
// The application icon: the committed file is the painter's drawing, and it reads as an icon.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/render/Texture2D.h"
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

}  // namespace
}  // namespace tools_test
