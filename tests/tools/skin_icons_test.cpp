// SPDX-License-Identifier: MIT
// Skin icons rendered by the game itself: the batch behind --render-skin-icons, and the icons
// the game ships.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SkinIconBatch.h"
#include "app/scene/SkinStudioBuilder.h"
#include "platform/engine/Debug.h"
#include "platform/render/GlOffscreenContext.h"
#include "platform/render/Texture2D.h"
#include "support/PinGlDriver.h"
#include "support/TempDir.h"

namespace tools_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The path is built from the source folder given at compile time, so the tests do not depend on
// the working directory.
fs::path GameResources() {
  return fs::path(HR_SOURCE_DIR) / "resources";
}

// An unreadable file gives an empty byte list to the decoder. Callers check the result for null
// before using it.
std::shared_ptr<hr::Texture2D> ReadPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  return hr::Texture2D::Decode(bytes);
}

// With exceptions off, a missing or malformed file gives a discarded value instead of a throw.
// Such a value is not an object, which the shipped-icons test uses to detect it.
nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

struct IdsCase {
  const char* text;
  std::vector<int> ids;  // empty: refused
};

class ParseIdsTest : public ::testing::TestWithParam<IdsCase> {};

// A refusal must give no list and also explain itself in error. The fatal check guards the
// dereference after it.
TEST_P(ParseIdsTest, TakesCatalogueIdsAndRangesOfThem) {
  std::string error;
  const auto ids = app::SkinIconBatch::ParseIds(GetParam().text, error);
  if (GetParam().ids.empty()) {
    EXPECT_FALSE(ids) << GetParam().text;
    EXPECT_FALSE(error.empty());
  } else {
    ASSERT_TRUE(ids) << error;
    EXPECT_EQ(*ids, GetParam().ids);
  }
}

// The order given is kept, as in 5,201,1. A part that cannot be taken refuses the whole text: 0-3
// yields nothing although 1 is a valid id.
INSTANTIATE_TEST_SUITE_P(Ids, ParseIdsTest,
                         ::testing::Values(IdsCase{"201-203", {201, 202, 203}},
                                           IdsCase{"5,201,1", {5, 201, 1}},
                                           // Ranges step over the gaps between catalogues.
                                           IdsCase{"11-102", {11, 12, 101, 102}},
                                           IdsCase{"212", {212}}, IdsCase{"300", {}},
                                           IdsCase{"0-3", {}}, IdsCase{"203-201", {}},
                                           IdsCase{"201-", {}}, IdsCase{"201,,202", {}},
                                           IdsCase{"skins", {}}, IdsCase{"", {}}));

// A set drops duplicates, so equal sizes mean that no id appears twice. The count of 36 has to
// change with the catalogues.
TEST(SkinIconBatchTest, TheCataloguesAreEverySkinOnce) {
  const std::vector<int> ids = app::SkinIconBatch::CatalogueIds();
  EXPECT_EQ(ids.size(), 36u);
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
}

// The real thing: OpenGL in an offscreen context, films the model in two skins.
TEST(SkinIconBatchTest, RendersIconsOffscreenThatShowTheModelInItsSkin) {
  hr::Debug::SetConsoleEnabled(false);
  // Has to come before the first context is made. The last argument replaces a value already in
  // the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // the test registration picks "dummy", without GL
  {
    // The block ends the probe's life before the batch runs. Where no context can be made, the
    // skip leaves the whole test, so the icons are not reported as broken. The driver is pinned
    // while the probe still exists.
    std::string error;
    const auto probe = hr::GlOffscreenContext::Create(error);
    if (!probe) GTEST_SKIP() << "no OpenGL context can be made here: " << error;
    hr::test::PinGlDriver();
  }
  hr::test::TempDir out("hr_icons");
  app::SkinIconBatch::Job job;
  // The ids are deliberately out of numeric order, and the paths written must follow the job's
  // order.
  job.ids = {201, 5};
  job.out = out.path();
  job.resources = GameResources();
  std::ostringstream written;
  std::ostringstream problems;
  ASSERT_EQ(app::SkinIconBatch::Run(job, written, problems), 0) << problems.str();
  EXPECT_EQ(written.str(), (out.path() / "Skin_201.png").generic_string() + "\n" +
                               (out.path() / "Skin_5.png").generic_string() + "\n");

  // The assertions in the loop leave the test on failure, so both colours are present when they
  // are compared after it.
  std::vector<hr::Color> centres;
  for (const char* name : {"Skin_201.png", "Skin_5.png"}) {
    SCOPED_TRACE(name);
    const auto icon = ReadPng(out.path() / name);
    ASSERT_NE(icon, nullptr);
    const int side = app::SkinStudioBuilder::kIconSize;
    ASSERT_EQ(icon->width(), side);
    ASSERT_EQ(icon->height(), side);
    // One corner and the middle stand for the whole picture: fully transparent where nothing is
    // drawn, fully opaque where the model is.
    EXPECT_EQ(icon->GetPixel(0, 0).a, 0.0f) << "the background is cut out";
    const hr::Color centre = icon->GetPixel(side / 2, side / 2);
    EXPECT_EQ(centre.a, 1.0f) << "the model stands in the middle";
    centres.push_back(centre);
  }
  EXPECT_NE(centres[0], centres[1]) << "each icon shows its own skin";

  const nlohmann::json manifest = ReadJson(out.path() / app::SkinIconBatch::kManifest);
  // The manifest stores a fingerprint of the skin's texture under the icon's name. The test below
  // uses the same record to notice an icon older than its texture.
  EXPECT_EQ(manifest["Skin_201"], *app::SkinIconBatch::TextureFingerprint(GameResources(), 201));
}

// The icons the result screens show are the ones this tool made from the textures as they are.
TEST(ShippedSkinIconsTest, EverySkinHasAnIconMadeFromItsCurrentTexture) {
  const fs::path caps = GameResources() / app::SkinStudioBuilder::kCapsFolder;
  const nlohmann::json manifest = ReadJson(caps / app::SkinIconBatch::kManifest);
  // Fatal, because looking up entries needs a JSON object.
  ASSERT_TRUE(manifest.is_object()) << caps.generic_string() << "/icons.json is missing";
  for (const int id : app::SkinIconBatch::CatalogueIds()) {
    const std::string icon = "Skin_" + std::to_string(id);
    SCOPED_TRACE(icon);
    const auto picture = ReadPng(caps / (icon + ".png"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), app::SkinStudioBuilder::kIconSize);
    const auto texture = app::SkinIconBatch::TextureFingerprint(GameResources(), id);
    // For a skin without a fingerprint the expected value is null, and a missing manifest entry
    // also reads as null, so the two agree. If only one side has a value, or the values differ,
    // the icon counts as out of date.
    EXPECT_EQ(manifest.value(icon, nlohmann::json()),
              texture ? nlohmann::json(*texture) : nlohmann::json())
        << "the skin texture changed since its icon was made: run hushrun --render-skin-icons";
  }
}

}  // namespace
}  // namespace tools_test
