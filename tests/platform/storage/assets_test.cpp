// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/WavFixture.h"
#include "platform/engine/Debug.h"
#include "platform/storage/AssetManifest.h"
#include "platform/storage/Assets.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// Checks how assets are found, decoded, cached and refused, and then whether the game's own
// content is fit for use. AssetsTest builds a resources folder for each test and points the global
// assets root at it; ContentTest points the root at the source tree instead. Both put the default
// root back afterwards. The captured log is part of the contract: a path that is simply not there
// stays silent, while a damaged file or a refused path leaves one line.
const char* const kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="8">
  <rect width="16" height="8" fill="#336699"/></svg>)";

// A resources folder of its own for each test, with one file of every kind, one damaged
// file of every kind, and a file just outside the folder for escape attempts.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    base = fs::temp_directory_path() /
           ("hr-resources-" + std::to_string(getpid()) + "-" + info->name());
    root = base / "resources";
    // Clears what an earlier run that did not reach TearDown may have left under the same name.
    fs::remove_all(base);
    // 4 by 2 pixels against 16 by 8 for the SVG, so the width tells which of the two files
    // answered for Texture/Both.
    Texture2D png(4, 2);
    png.Fill({1, 0, 0, 1});
    const std::vector<std::uint8_t> encoded = png.EncodeToPNG();
    Write("Texture/Skin.png", encoded);
    Write("Texture/Crawl.svg", kSvg);
    Write("Texture/Both.png", encoded);
    Write("Texture/Both.svg", kSvg);
    Write("Texture/Broken.png", "\x89PNG but nothing after it");
    // The first 40 bytes hold the 8-byte PNG signature and the 25-byte header chunk, and stop 7
    // bytes into the next one. The size can be read but the pixels cannot, a later failure than
    // that of Broken.png.
    Write("Texture/Broken2.png", std::vector<std::uint8_t>(encoded.begin(), encoded.begin() + 40));
    Write("Sound/Coin.wav",
          test::EncodeWav({test::WavFormat::Pcm16, 1, 22050, test::Tone(880, 0.1f, 22050)}));
    Write("Sound/Broken.wav", "RIFF....WAVEfmt ");
    Write("Levels/Table.json", R"({"levels": [1, 2, 3]})");
    Write("Levels/Broken.json", R"({"levels": [1, 2)");
    Write("Texture/Folder.png/inside.txt", "a folder that looks like a file");
    WriteAt(base / "Outside.json", R"({"secret": true})");
    // Set once the files are in place, so that no load can meet a half-built folder.
    Assets::SetRoot(root);
  }
  void TearDown() override {
    // The root goes back before the folder is deleted, so it does not point at a folder that is
    // gone.
    Assets::SetRoot(Assets::DefaultRoot());
    fs::remove_all(base);
  }

  void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    WriteAt(root / relative, std::string(bytes.begin(), bytes.end()));
  }
  void Write(const std::string& relative, const std::string& text) {
    WriteAt(root / relative, text);
  }
  static void WriteAt(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  fs::path base;
  fs::path root;
  LogCapture log;
};

TEST_F(AssetsTest, EachKindIsFoundByPathWithoutExtension) {
  const auto texture = Assets::Load<Texture2D>("Texture/Skin");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 4);
  EXPECT_EQ(texture->name(), "Skin");

  const auto svg = Assets::Load<Texture2D>("Texture/Crawl");
  ASSERT_NE(svg, nullptr);
  EXPECT_EQ(svg->width(), 16);
  EXPECT_EQ(svg->height(), 8);

  const auto sprite = Assets::Load<Sprite>("Texture/Crawl");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->path, "Texture/Crawl");
  EXPECT_EQ(sprite->texture, svg) << "a sprite shows the texture of the same path";

  const auto clip = Assets::Load<AudioClip>("Sound/Coin");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "Coin");
  EXPECT_NEAR(clip->length(), 0.1f, 1e-4f);

  const auto json = Assets::Load<JsonAsset>("Levels/Table");
  ASSERT_NE(json, nullptr);
  EXPECT_EQ(json->path, "Levels/Table");
  EXPECT_EQ(json->document.at("levels").size(), 3u);

  EXPECT_EQ(Assets::Load<Texture2D>("Texture/Both")->width(), 4) << "PNG comes before SVG";
  EXPECT_TRUE(log.lines().empty());
}

// Loads a path as one kind and says whether anything came back.
struct KindedLoad {
  const char* kind;
  std::function<bool(std::string_view)> found;
};
const KindedLoad kKinds[] = {
    {"texture", [](std::string_view p) { return Assets::Load<Texture2D>(p) != nullptr; }},
    {"sprite", [](std::string_view p) { return Assets::Load<Sprite>(p) != nullptr; }},
    {"clip", [](std::string_view p) { return Assets::Load<AudioClip>(p) != nullptr; }},
    {"json", [](std::string_view p) { return Assets::Load<JsonAsset>(p) != nullptr; }},
};

TEST_F(AssetsTest, AWrongKindOrAMissingPathIsEmptyAndQuiet) {
  const struct {
    const char* path;
    const char* onlyKind;  // the kind that finds it, or none
  } rows[] = {
      {"Texture/Skin", "texture"},
      {"Sound/Coin", "clip"},
      {"Levels/Table", "json"},
      {"Texture/Missing", nullptr},
      {"Nothing/At/All", nullptr},
      {"Texture/Folder", nullptr},    // a folder named like a file is no file
      {"Texture/Skin.png", nullptr},  // the extension is not part of the path
  };
  for (const auto& row : rows) {
    for (const auto& kind : kKinds) {
      // A sprite is made from the texture at the same path, so a row marked "texture" expects both
      // kinds to find it. The null check comes first because a std::string must not be built from
      // a null pointer.
      const bool expected =
          row.onlyKind &&
          (std::string(row.onlyKind) == kind.kind ||
           (std::string(row.onlyKind) == "texture" && std::string(kind.kind) == "sprite"));
      EXPECT_EQ(kind.found(row.path), expected) << row.path << " as " << kind.kind;
    }
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AssetsTest, ADamagedFileIsEmptyWithOneLogLineNamingIt) {
  const struct {
    const char* path;
    const char* file;
    std::function<bool()> load;
  } rows[] = {
      {"Texture/Broken", "Broken.png", [] { return !!Assets::Load<Texture2D>("Texture/Broken"); }},
      {"Texture/Broken2", "Broken2.png", [] { return !!Assets::Load<Sprite>("Texture/Broken2"); }},
      {"Sound/Broken", "Broken.wav", [] { return !!Assets::Load<AudioClip>("Sound/Broken"); }},
      {"Levels/Broken", "Broken.json", [] { return !!Assets::Load<JsonAsset>("Levels/Broken"); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    // Cleared for each row, so the count of 1 belongs to this file alone.
    log.Clear();
    EXPECT_FALSE(row.load());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find(row.file), std::string::npos) << log.lines()[0].text;
    // The second load must fail again without adding a line.
    EXPECT_FALSE(row.load());
    EXPECT_EQ(log.lines().size(), 1u) << "a damaged file is reported once, not every frame";
  }
}

TEST_F(AssetsTest, PathsThatLeaveTheFolderAreRefused) {
  const std::string absolute = (base / "Outside").string();
  // The target does exist, so an empty result below means the path was refused and not that
  // nothing was there.
  ASSERT_TRUE(fs::exists(absolute + ".json"));
  // The first four spellings lead out of the folder: by parent steps, by an absolute path and by
  // backslashes. The later ones, apart from the empty path, would reach the existing Levels/Table,
  // but are refused because a path has one accepted spelling.
  const std::string rows[] = {
      "../Outside", "Levels/../../Outside", absolute,         "Levels\\..\\..\\Outside",
      "",           "Levels//Table",        "./Levels/Table", "Levels/Table/",
  };
  for (const auto& path : rows) {
    log.Clear();
    EXPECT_EQ(Assets::Load<JsonAsset>(path), nullptr) << path;
    // The log line is what tells a refusal from a missing asset, which is silent.
    EXPECT_EQ(log.lines().size(), 1u) << path;
  }
}

TEST_F(AssetsTest, TheCacheHandsBackTheSameAssetUntilTheRootChanges) {
  const auto first = Assets::Load<Texture2D>("Texture/Skin");
  EXPECT_EQ(Assets::Load<Texture2D>("Texture/Skin"), first);
  EXPECT_EQ(Assets::Load<Sprite>("Texture/Skin"), Assets::Load<Sprite>("Texture/Skin"));
  EXPECT_EQ(Assets::Load<JsonAsset>("Levels/Table"), Assets::Load<JsonAsset>("Levels/Table"));
  // Cached per kind: a texture cached at a path does not answer for a clip there.
  EXPECT_EQ(Assets::Load<AudioClip>("Texture/Skin"), nullptr);

  Assets::ClearCache();
  const auto reloaded = Assets::Load<Texture2D>("Texture/Skin");
  ASSERT_NE(reloaded, nullptr);
  // A different pointer shows that the file was decoded again and not taken from the cache.
  EXPECT_NE(reloaded, first);

  Assets::SetRoot(base);  // a new root is a new library
  // There is no Texture folder directly under the new root, so a hit here would be a leftover from
  // the old one.
  EXPECT_EQ(Assets::Load<Texture2D>("Texture/Skin"), nullptr);
  EXPECT_NE(Assets::Load<JsonAsset>("Outside"), nullptr);
}

TEST(ResourcesRootTest, TheEnvironmentVariableWinsOverTheFoldersNearby) {
  const char* previous = std::getenv("HUSHRUN_RESOURCES");
  // Copied into a string at once, since the pointer from getenv may not survive the setenv and
  // unsetenv calls that follow.
  const std::optional<std::string> saved =
      previous ? std::optional<std::string>(previous) : std::nullopt;
  setenv("HUSHRUN_RESOURCES", "/tmp/elsewhere", 1);
  // The folder need not exist: the variable's value is returned as it stands.
  EXPECT_EQ(Assets::DefaultRoot(), fs::path("/tmp/elsewhere"));
  unsetenv("HUSHRUN_RESOURCES");
  // The build tree's share/hushrun: its link to the source tree's resources.
  const fs::path found = Assets::DefaultRoot();
  EXPECT_EQ(fs::canonical(found), fs::canonical(fs::path(HR_SOURCE_DIR) / "resources")) << found;
  // Put back just if there was a value before; otherwise the variable stays unset, as it was.
  if (saved) setenv("HUSHRUN_RESOURCES", saved->c_str(), 1);
}

// --- The game's own content -----------------------------------------------------------------

class ContentTest : public ::testing::Test {
 protected:
  // The source tree's folder is used, so these tests judge the committed files and not a temporary
  // copy.
  void SetUp() override { Assets::SetRoot(fs::path(HR_SOURCE_DIR) / "resources"); }
  void TearDown() override { Assets::SetRoot(Assets::DefaultRoot()); }
  LogCapture log;
};

TEST_F(ContentTest, MovementIconsAreSpritesReadableAtButtonSize) {
  constexpr int kButtonPixels = 160;
  for (const char* name : {"Crawl", "LeftCoverSneak", "Rope", "Climb", "Sneak"}) {
    SCOPED_TRACE(name);
    const auto sprite = Assets::Load<Sprite>(std::string("Texture/") + name);
    ASSERT_NE(sprite, nullptr);
    const Texture2D& icon = *sprite->texture;
    EXPECT_EQ(icon.width(), kButtonPixels);
    EXPECT_EQ(icon.height(), kButtonPixels);
    // A pictogram: some of it drawn, most of it clear around the figure.
    int drawn = 0;
    // Counts the pixels that are more than half opaque.
    for (int y = 0; y < icon.height(); ++y)
      for (int x = 0; x < icon.width(); ++x) drawn += icon.GetPixel(x, y).a > 0.5f;
    const int total = icon.width() * icon.height();
    // Of the 25600 pixels of a 160 by 160 icon, more than 1280 and fewer than 23040 must be drawn.
    // This catches an icon that came out blank as well as one with a filled background.
    EXPECT_GT(drawn, total / 20);
    EXPECT_LT(drawn, total * 9 / 10);
  }
}

TEST_F(ContentTest, EverySkinIdHasATexture) {
  // Ids 1 to 12, 101 to 112 and 201 to 212: 36 textures in all.
  for (int group : {0, 100, 200})
    for (int n = 1; n <= 12; ++n) {
      const std::string path = "Texture/Charactor/Skin_" + std::to_string(group + n);
      const auto skin = Assets::Load<Texture2D>(path);
      ASSERT_NE(skin, nullptr) << path;
      EXPECT_EQ(skin->width(), 64) << path;  // as the art tool paints them for the figure
      EXPECT_EQ(skin->height(), 64) << path;
    }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ContentTest, TheCoinSoundIsAShortMonoBeep) {
  const auto coin = Assets::Load<AudioClip>("Sound/Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->frequency, 22050);
  EXPECT_EQ(coin->channels, 1);
  // Over before the next coin of a row, 0.4 s on at full speed.
  EXPECT_GT(coin->length(), 0.05f);
  // The upper bound keeps one beep from running into the next.
  EXPECT_LT(coin->length(), 0.4f);
  int loudest = 0;
  // Widened to int before abs, because the magnitude of the lowest 16-bit sample, -32768, does not
  // fit in 16 bits.
  for (std::int16_t s : coin->samples) loudest = std::max(loudest, std::abs(int{s}));
  EXPECT_GT(loudest, 8000) << "audible";
  // A jump from silence to a loud first sample is heard as a click, so the sound has to begin
  // close to zero; the same goes for its end.
  EXPECT_LT(std::abs(int{coin->samples.front()}), 1000) << "starts without a click";
  EXPECT_LT(std::abs(int{coin->samples.back()}), 1000) << "ends without a click";
}

TEST_F(AssetsTest, TheManifestNamesEveryRequiredAssetThatIsMissingOrDoesNotRead) {
  using Kind = AssetManifest::Kind;
  // The list is shared by the whole process, so it is emptied before the test, to count only its
  // own entries, and again after it.
  AssetManifest::Clear();
  AssetManifest::Require("Texture/Skin", Kind::Texture);
  AssetManifest::Require("Texture/Crawl", Kind::Sprite);
  AssetManifest::Require("Sound/Coin", Kind::Sound);
  AssetManifest::Require("Texture/Skin", Kind::Texture);  // registered twice, checked once
  AssetManifest::Require("Texture/Broken", Kind::Texture);
  AssetManifest::Require("Sound/Broken", Kind::Sound);
  AssetManifest::Require("Sound/Coin", Kind::Texture);  // a sound is no texture
  AssetManifest::Require("Texture/Gone", Kind::Sprite);
  AssetManifest::Require("../Outside", Kind::Texture);
  // Nine calls, one of them a duplicate. Sound/Coin counts twice because it is required as two
  // different kinds.
  EXPECT_EQ(AssetManifest::Required().size(), 8u);
  const std::string r = root.string() + "/";
  // The problems come ordered by path, not in the order of registration. Three of the eight
  // entries read well and do not appear. A path that leaves the folder is reported as such without
  // looking for a file, and a missing texture or sprite names both file types that were tried.
  EXPECT_EQ(
      AssetManifest::Problems(),
      (std::vector<std::string>{
          "asset ../Outside: not a path inside the resources folder",
          "unreadable asset Sound/Broken: " + r + "Sound/Broken.wav does not read as a sound",
          "missing asset Sound/Coin: no " + r + "Sound/Coin.png or " + r + "Sound/Coin.svg",
          "unreadable asset Texture/Broken: " + r + "Texture/Broken.png does not read as a texture",
          "missing asset Texture/Gone: no " + r + "Texture/Gone.png or " + r + "Texture/Gone.svg",
      }));
  AssetManifest::Clear();
}

// The start-up check of every asset the content names reads each one without keeping it: only
// what the game loads stays decoded.
TEST_F(AssetsTest, ReadableAnswersWithoutKeepingWhatNobodyLoaded) {
  EXPECT_TRUE(Assets::Readable<Texture2D>("Texture/Skin"));
  EXPECT_TRUE(Assets::Readable<Texture2D>("Texture/Crawl"));
  EXPECT_TRUE(Assets::Readable<AudioClip>("Sound/Coin"));
  // Damaged, missing and refused paths all give the same plain no here; telling them apart is left
  // to the manifest's messages.
  EXPECT_FALSE(Assets::Readable<Texture2D>("Texture/Broken"));
  EXPECT_FALSE(Assets::Readable<Texture2D>("Texture/Missing"));
  EXPECT_FALSE(Assets::Readable<AudioClip>("Sound/Broken"));
  EXPECT_FALSE(Assets::Readable<Texture2D>("../Outside"));

  // Not kept: a file gone after the check is gone for Load too.
  fs::remove(root / "Texture/Skin.png");
  EXPECT_EQ(Assets::Load<Texture2D>("Texture/Skin"), nullptr);

  // What was loaded is answered from the cache, as Load would give it.
  ASSERT_NE(Assets::Load<Sprite>("Texture/Crawl"), nullptr);
  fs::remove(root / "Texture/Crawl.svg");
  // Only the sprite was loaded, yet the texture is answered with its file gone: loading a sprite
  // also caches the texture it shows.
  EXPECT_TRUE(Assets::Readable<Texture2D>("Texture/Crawl"));
}

}  // namespace
}  // namespace hr
