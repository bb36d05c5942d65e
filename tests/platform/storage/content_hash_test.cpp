// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/storage/ContentHash.h"
#include "support/TempDir.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// Checks that a content folder's hash depends on its content files and their paths, and on nothing
// else lying beside them. The fixture fills small folders under a temporary one, a test alters
// some of them, and HashOf turns a folder into a number to compare. The remaining tests cover a
// folder that does not exist and the text form of a hash. Write creates the parent folders first,
// since a stream opens no file in a folder that is missing.
void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A small content folder; each row changes one thing in a copy of it.
class ContentHashTest : public ::testing::Test {
 protected:
  static void Fill(const fs::path& root) {
    Write(root / "Levels/LevelsConfig.json", R"({"Configs": []})");
    Write(root / "Sections/Start.json", R"({"kind": "Start"})");
    // The explicit length keeps the two zero bytes; without it the string would end after "PNG",
    // and the row that cuts this file short would change nothing.
    Write(root / "Texture/Crawl.png", std::string("\x89PNG\0\0", 6));
    Write(root / "Sound/Coin.wav", "RIFF");
  }
  std::uint64_t HashOf(const fs::path& root) const {
    const ContentHash::Result result = ContentHash::Of(root);
    EXPECT_TRUE(result.hash) << result.error;
    // A failed EXPECT does not stop the test, so a missing hash still needs a value to return.
    return result.hash.value_or(0);
  }

  test::TempDir dir{"hushrun-hash"};
};

TEST_F(ContentHashTest, TheSameFilesGiveTheSameHashWhateverElseLiesBeside) {
  Fill(dir.path() / "a");
  Fill(dir.path() / "b");
  Write(dir.path() / "b/README.md", "notes are not content");
  Write(dir.path() / "b/Levels/LevelsConfig.json~", "an editor's backup");
  EXPECT_EQ(HashOf(dir.path() / "a"), HashOf(dir.path() / "b"));
}

TEST_F(ContentHashTest, EveryChangeAPlayerCouldNoticeChangesIt) {
  struct Row {
    const char* name;
    std::function<void(const fs::path&)> change;
  };
  // "Stort" has the length of "Start", so a hash of names and sizes alone would miss it. The moved
  // folder keeps its bytes, so paths must count too.
  const std::vector<Row> rows{
      {"a byte changed",
       [](const fs::path& r) { Write(r / "Sections/Start.json", R"({"kind": "Stort"})"); }},
      {"a file cut short", [](const fs::path& r) { Write(r / "Texture/Crawl.png", "\x89PNG"); }},
      {"a file added", [](const fs::path& r) { Write(r / "Sections/Extra.json", "{}"); }},
      {"an empty file added", [](const fs::path& r) { Write(r / "Sections/Empty.json", ""); }},
      {"a file removed", [](const fs::path& r) { fs::remove(r / "Sound/Coin.wav"); }},
      {"a file moved", [](const fs::path& r) { fs::rename(r / "Sound", r / "Sounds"); }},
  };
  Fill(dir.path() / "original");
  const std::uint64_t original = HashOf(dir.path() / "original");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const fs::path copy = dir.path() / ("copy" + std::to_string(i));
    // A fresh copy for each row keeps one change from hiding or causing the next.
    Fill(copy);
    rows[i].change(copy);
    EXPECT_NE(HashOf(copy), original);
  }
}

TEST_F(ContentHashTest, AFolderThatIsNotThereIsAnErrorNotAHash) {
  const ContentHash::Result missing = ContentHash::Of(dir.path() / "nowhere");
  EXPECT_FALSE(missing.hash);
  EXPECT_NE(missing.error.find("nowhere"), std::string::npos) << missing.error;
}

TEST(ContentHashTextTest, SixteenHexDigitsBothWays) {
  for (const std::uint64_t value : {0ull, 1ull, 0xfedcba9876543210ull, ~0ull})
    EXPECT_EQ(ContentHash::FromText(ContentHash::ToText(value)), value);
  // Short values are padded with zeros to sixteen digits, and the reader below takes neither a
  // shorter nor a longer text, nor capitals.
  EXPECT_EQ(ContentHash::ToText(0xabcull), "0000000000000abc");
  for (const char* bad : {"", "abc", "0000000000000ABC", "000000000000000g", "00000000000000000"})
    EXPECT_FALSE(ContentHash::FromText(bad)) << bad;
}

}  // namespace
}  // namespace hr
