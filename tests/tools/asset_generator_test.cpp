// SPDX-License-Identifier: MIT
// The generated art and sounds: every path the screens load, the same bytes on every run, and
// the copies committed under resources/ up to date.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/UserDataPrefs.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Debug.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Assets.h"
#include "support/TempDir.h"
#include "tools/AssetGenerator.h"
#include "tools/SkinPainter.h"
#include "ui/RunSoundEffects.h"

namespace tools_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Common = Tandel::Client::Game::Common::UserDataPrefs;
using Assets = std::vector<AssetGenerator::Asset>;

// Drawing everything takes a few seconds in a debug build: once for the whole program.
const Assets& Generated() {
  static const Assets assets = AssetGenerator::Generate();
  return assets;
}

std::vector<int> Ids(std::initializer_list<std::span<const int>> catalogues) {
  std::vector<int> ids;
  for (auto catalogue : catalogues) ids.insert(ids.end(), catalogue.begin(), catalogue.end());
  return ids;
}

// The sprites the menus load by path, written out here from the screens' own lists rather
// than taken from the generator, so that a misspelt path shows.
std::set<std::string> SpritePaths() {
  std::set<std::string> paths;
  for (const char* name : {"Volume", "Mute"}) paths.insert(std::string("Textures/UI/") + name);
  for (const char* name :
       {"Haptic", "Haptic02", "Button4", "Button2", "CaseSelect", "Case Unlock", "CaseLock", "Key2",
        "GreyKey", "Chest_Close", "Chest_Open", "Chest_Bg", "Case Chest Unlock", "Gem"})
    paths.insert(std::string("Textures/NewUI/") + name);
  const std::vector<int> every = Ids(
      {Common::ITEM_DATA_IDS_COMMON, Common::ITEM_DATA_IDS_RARE, Common::ITEM_DATA_IDS_LEGENDARY});
  // The skin icons of the store (Textures/Caps/) are the game's own renders, not drawn here.
  for (int id : every) paths.insert("Texture/Charactor/Skin_" + std::to_string(id));
  paths.insert("Texture/Charactor/Rival");  // the rival's outfit, which the game scene loads
  for (int id : Ids({Common::ITEM_DATA_IDS_RARE, Common::ITEM_DATA_IDS_COMMON}))
    for (const char* suffix : {"_0", "_1"})
      paths.insert("Texture/SkinIcon/" + std::to_string(id) + suffix);
  return paths;
}

// The run's effects come from the component's own table, so a misspelt path there shows.
std::set<std::string> SoundPaths() {
  std::set<std::string> paths{"Sound/UI/Click", "Sound/UI/Open Box", "Sound/Music/Background"};
  for (const RunSoundEffects::Sound& sound : RunSoundEffects::kSounds)
    paths.insert(std::string(sound.path));
  return paths;
}
const std::set<std::string> kSoundPaths = SoundPaths();

std::vector<std::uint8_t> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string WithoutExtension(const std::string& path) {
  return path.substr(0, path.rfind('.'));
}

TEST(AssetGeneratorTest, TheSameBytesComeOutOnEveryRun) {
  const Assets again = AssetGenerator::Generate();
  ASSERT_EQ(again.size(), Generated().size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].path, Generated()[i].path);
    EXPECT_TRUE(again[i].bytes == Generated()[i].bytes) << again[i].path;
  }
}

TEST(AssetGeneratorTest, EveryPathTheScreensNameIsWrittenAndLoads) {
  std::set<std::string> expected = SpritePaths();
  expected.insert(kSoundPaths.begin(), kSoundPaths.end());
  std::set<std::string> written;
  for (const auto& asset : Generated())
    EXPECT_TRUE(written.insert(WithoutExtension(asset.path)).second) << asset.path;
  EXPECT_EQ(written, expected);

  const hr::test::TempDir folder("hr-assets");
  ASSERT_EQ(AssetGenerator::Write(folder.path(), Generated()), "");
  const fs::path previousRoot = hr::Assets::Root();
  hr::Assets::SetRoot(folder.path());
  hr::LogCapture log;
  for (const std::string& path : SpritePaths()) {
    const auto sprite = hr::Assets::Load<hr::Sprite>(path);
    ASSERT_NE(sprite, nullptr) << path;
    EXPECT_GT(sprite->texture->width(), 0) << path;
  }
  for (const std::string& path : kSoundPaths)
    EXPECT_NE(hr::Assets::Load<hr::AudioClip>(path), nullptr) << path;
  hr::Assets::SetRoot(previousRoot);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(AssetGenerator::Stale(folder.path(), Generated()).empty());
}

// Compares what the files show, not their bytes: another build of the PNG library may pack
// the same pixels differently.
TEST(AssetGeneratorTest, TheCommittedFilesAreWhatTheGeneratorMakes) {
  const fs::path resources = fs::path(HR_SOURCE_DIR) / "resources";
  for (const auto& asset : Generated()) {
    SCOPED_TRACE(asset.path + " is stale: run hushrun-assets --out resources");
    const std::vector<std::uint8_t> committed = ReadFile(resources / asset.path);
    ASSERT_FALSE(committed.empty());
    if (asset.path.ends_with(".wav")) {
      const auto mine = hr::AudioClip::DecodeWav(asset.bytes);
      const auto theirs = hr::AudioClip::DecodeWav(committed);
      ASSERT_TRUE(mine && theirs);
      EXPECT_TRUE(mine->samples == theirs->samples);
      EXPECT_EQ(mine->frequency, theirs->frequency);
    } else {
      const auto mine = hr::Texture2D::Decode(asset.bytes);
      const auto theirs = hr::Texture2D::Decode(committed);
      ASSERT_TRUE(mine && theirs);
      EXPECT_EQ(mine->width(), theirs->width());
      EXPECT_TRUE(mine->pixels() == theirs->pixels());
    }
  }
}

const hr::Texture2D& DecodedTexture(const std::string& path) {
  static std::map<std::string, std::shared_ptr<hr::Texture2D>> decoded;
  auto& texture = decoded[path];
  if (!texture)
    for (const auto& asset : Generated())
      if (asset.path == path + ".png") texture = hr::Texture2D::Decode(asset.bytes);
  EXPECT_NE(texture, nullptr) << path;
  static const hr::Texture2D empty(1, 1);
  return texture ? *texture : empty;
}

// How far apart two skins look: the mean colour distance over their texels.
float Difference(const hr::Texture2D& a, const hr::Texture2D& b) {
  float sum = 0.0f;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      sum += glm::length(glm::vec3(a.GetPixel(x, y)) - glm::vec3(b.GetPixel(x, y)));
  return sum / static_cast<float>(a.width() * a.height());
}

// Which texels between the bands wear the skin's main colour: the shape of its pattern,
// whatever its colours.
std::vector<bool> PatternMask(const hr::Texture2D& texture) {
  const int band = SkinPainter::kBandPixels;
  std::map<std::array<float, 3>, int> counts;
  for (int y = band; y < texture.height() - band; ++y)
    for (int x = 0; x < texture.width(); ++x) {
      const hr::Color c = texture.GetPixel(x, y);
      ++counts[{c.r, c.g, c.b}];
    }
  const auto main = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                      return a.second < b.second;
                    })->first;
  std::vector<bool> mask;
  for (int y = band; y < texture.height() - band; ++y)
    for (int x = 0; x < texture.width(); ++x) {
      const hr::Color c = texture.GetPixel(x, y);
      mask.push_back(std::array<float, 3>{c.r, c.g, c.b} == main);
    }
  return mask;
}

// The share of texels where two masks agree, or disagree if that is more: a pattern with its
// colours swapped is the same pattern.
float SamePattern(const std::vector<bool>& a, const std::vector<bool>& b) {
  std::size_t agree = 0;
  for (std::size_t i = 0; i < a.size(); ++i) agree += a[i] == b[i];
  const float share = static_cast<float>(agree) / static_cast<float>(a.size());
  return std::max(share, 1.0f - share);
}

// Every skin differs from every other in colour and in pattern, the rival's outfit from all.
TEST(AssetGeneratorTest, EverySkinLooksUnlikeEveryOther) {
  constexpr float kTellApart = 0.3f;     // mean RGB distance of two textures
  constexpr float kSamePattern = 0.85f;  // masks that agree on more texels are one pattern
  constexpr float kRivalApart = 0.35f;   // mean RGB distance of the rival from any skin
  std::vector<std::string> names;
  for (int id : Ids({Common::ITEM_DATA_IDS_COMMON, Common::ITEM_DATA_IDS_RARE}))
    names.push_back("Skin_" + std::to_string(id));
  names.push_back("Rival");
  std::vector<std::vector<bool>> masks;
  for (const std::string& name : names) {
    const hr::Texture2D& texture = DecodedTexture("Texture/Charactor/" + name);
    EXPECT_EQ(texture.width(), SkinPainter::kTexturePixels) << name;
    EXPECT_EQ(texture.height(), SkinPainter::kTexturePixels) << name;
    masks.push_back(PatternMask(texture));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const hr::Texture2D& a = DecodedTexture("Texture/Charactor/" + names[i]);
    const float alike =
        std::count(masks[i].begin(), masks[i].end(), true) / static_cast<float>(masks[i].size());
    EXPECT_LT(alike, 0.95f) << names[i] << " has a pattern, not one colour";
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      const hr::Texture2D& b = DecodedTexture("Texture/Charactor/" + names[j]);
      const bool rival = names[j] == "Rival";
      EXPECT_GT(Difference(a, b), rival ? kRivalApart : kTellApart) << names[i] << ", " << names[j];
      EXPECT_LT(SamePattern(masks[i], masks[j]), kSamePattern) << names[i] << ", " << names[j];
    }
  }
}

std::shared_ptr<hr::AudioClip> DecodedSound(const std::string& path) {
  for (const auto& asset : Generated())
    if (asset.path == path + ".wav") return hr::AudioClip::DecodeWav(asset.bytes, path);
  return nullptr;
}

int Loudest(const hr::AudioClip& clip) {
  int loudest = 0;
  for (std::int16_t s : clip.samples) loudest = std::max(loudest, std::abs(int{s}));
  return loudest;
}

TEST(AssetGeneratorTest, OneShotsAreShortAudibleAndStartAndEndWithoutAClick) {
  const struct {
    const char* path;
    float longest;  // seconds
  } sounds[] = {
      {"Sound/UI/Click", 0.15f},   {"Sound/UI/Open Box", 1.5f}, {"Sound/Run/Press", 0.15f},
      {"Sound/Run/Perfect", 0.8f}, {"Sound/Run/Wrong", 0.4f},   {"Sound/Run/Stop", 0.5f},
      {"Sound/Coin", 0.4f},        {"Sound/Run/Win", 2.0f},     {"Sound/Run/Lose", 2.0f}};
  for (const auto& sound : sounds) {
    SCOPED_TRACE(sound.path);
    const auto clip = DecodedSound(sound.path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_LE(clip->length(), sound.longest);
    EXPECT_GT(Loudest(*clip), 8000) << "audible";
    EXPECT_LT(Loudest(*clip), 32767) << "never clipped";
    EXPECT_LT(std::abs(int{clip->samples.front()}), 200);
    EXPECT_LT(std::abs(int{clip->samples.back()}), 200);
  }
}

// Zero crossings a second over the part of the clip that is heard: a rough register.
float Crossings(const hr::AudioClip& clip) {
  const int heard = Loudest(clip) / 50;
  int crossings = 0, frames = 0;
  for (std::size_t i = 1; i < clip.samples.size(); ++i) {
    if (std::abs(int{clip.samples[i]}) < heard && std::abs(int{clip.samples[i - 1]}) < heard)
      continue;
    ++frames;
    if ((clip.samples[i] < 0) != (clip.samples[i - 1] < 0)) ++crossings;
  }
  return static_cast<float>(crossings) * static_cast<float>(clip.frequency) /
         static_cast<float>(std::max(frames, 1));
}

// Told apart by ear without looking: the stop thuds low, the wrong press buzzes below the
// press's tock, and the rewards ring above it.
TEST(AssetGeneratorTest, TheRunsEffectsSitInRegistersOfTheirOwn) {
  const char* lowToHigh[] = {"Sound/Run/Stop", "Sound/Run/Wrong", "Sound/Run/Press",
                             "Sound/Run/Perfect", "Sound/Coin"};
  float previous = 0.0f;
  for (const char* path : lowToHigh) {
    const auto clip = DecodedSound(path);
    ASSERT_NE(clip, nullptr) << path;
    const float register_ = Crossings(*clip);
    EXPECT_GT(register_, previous * 1.2f) << path;
    previous = register_;
  }
}

TEST(AssetGeneratorTest, TheMusicIsAFewSecondsAndLoopsWithoutASeam) {
  const auto music = DecodedSound("Sound/Music/Background");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->frequency, 22050);
  EXPECT_EQ(music->channels, 1);
  EXPECT_GE(music->length(), 4.0f);
  EXPECT_LE(music->length(), 16.0f);
  EXPECT_LT(Loudest(*music), 32767 * 3 / 4) << "quieter than the UI sounds over it";
  // Across the seam the wave moves no further than it does anywhere inside the loop.
  int largestStep = 0;
  for (std::size_t i = 1; i < music->samples.size(); ++i)
    largestStep = std::max(largestStep, std::abs(music->samples[i] - music->samples[i - 1]));
  EXPECT_LE(std::abs(music->samples.front() - music->samples.back()), largestStep);
  EXPECT_GT(std::abs(music->samples.front()), 0) << "a wrapped tail, not a silent gap";
}

TEST(AssetGeneratorTest, AFolderInTheWayIsReportedAndNothingIsLost) {
  const hr::test::TempDir folder("hr-assets-bad");
  const fs::path notAFolder = folder.path() / "resources";
  std::ofstream(notAFolder) << "keep me";
  EXPECT_THAT(AssetGenerator::Write(notAFolder, Generated()), HasSubstr("not a folder"));
  EXPECT_EQ(ReadFile(notAFolder).size(), 7u);

  // A file where a folder must go: the error names it, files already there stay whole.
  const fs::path root = folder.path() / "game";
  fs::create_directories(root / "Textures/UI");
  std::ofstream(root / "Textures/UI/Volume.png") << "old";
  std::ofstream(root / "Textures/NewUI") << "in the way";
  const std::string error = AssetGenerator::Write(root, Generated());
  EXPECT_THAT(error, HasSubstr("NewUI"));
  for (const auto& entry : fs::recursive_directory_iterator(root))
    EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file is left behind";
  const std::vector<std::string> stale = AssetGenerator::Stale(root, Generated());
  EXPECT_THAT(stale, ::testing::Contains("Textures/NewUI/Gem.png"));
  EXPECT_THAT(stale, ::testing::Not(::testing::Contains("Textures/UI/Volume.png")))
      << "written before the failure, whole";
}

}  // namespace
}  // namespace tools_test
