// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/sdk/AdUnitConfig.h"
#include "platform/storage/Assets.h"
#include "support/TempDir.h"

namespace hr {
namespace {

// Checks where the ad unit ids and the frequency cap come from and which files are refused. Load
// picks its file through Path, from the environment variable if set and else from the resources
// folder, while LoadFile reads a given path. The outcome carries the ids, the cap and an error
// text. The variable and the assets root are global to the process, so the fixture clears the one
// on both sides of a test and puts the other back afterwards; files are written to a temporary
// folder.
class AdUnitConfigTest : public ::testing::Test {
 protected:
  // A variable set in the shell that runs the tests would otherwise decide which file Load reads.
  AdUnitConfigTest() { unsetenv(AdUnitConfig::kPathVariable); }
  ~AdUnitConfigTest() override {
    unsetenv(AdUnitConfig::kPathVariable);
    Assets::SetRoot(Assets::DefaultRoot());
  }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder.path() / name;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is handed out.
    std::ofstream(path) << text;
    return path;
  }

  test::TempDir folder;
};

TEST_F(AdUnitConfigTest, CommittedPlaceholdersLoadFromTheResourcesUnlessTheEnvironmentNamesAFile) {
  Assets::SetRoot(std::filesystem::path(HR_SOURCE_DIR) / "resources");
  const AdUnitConfig::Loaded committed = AdUnitConfig::Load();
  ASSERT_TRUE(committed.ok()) << committed.error;
  EXPECT_EQ(committed.ids.rewarded, "hushrun-sim/rewarded/0000000000");
  EXPECT_EQ(committed.ids.interstitial, "hushrun-sim/interstitial/0000000000");
  EXPECT_EQ(committed.ids.banner, "hushrun-sim/banner/0000000000");
  EXPECT_EQ(committed.cap.afterLastAdSeconds, 60.0);
  EXPECT_EQ(committed.cap.firstPlaySeconds, 180.0);

  const auto deployed =
      Write("deployed.json", R"({"rewarded":"r-1","interstitial":"i-1","banner":"b-1"})");
  // The assets root still points at the committed file, so reading "i-1" shows that the variable
  // wins over it.
  setenv(AdUnitConfig::kPathVariable, deployed.c_str(), 1);
  EXPECT_EQ(AdUnitConfig::Path(), deployed);
  EXPECT_EQ(AdUnitConfig::Load().ids.interstitial, "i-1");
}

TEST_F(AdUnitConfigTest, TheFrequencyCapAndEachOfItsFieldsMayBeLeftOut) {
  struct Case {
    const char* cap;  // the text after the ids
    double afterLastAd;
    double firstPlay;
  };
  // A missing object and an empty one both give the defaults of 60 and 180 s, and a field left out
  // keeps its own default. An explicit 0 is a value and not an absence, and 86400 is still within
  // range.
  const Case cases[] = {
      {"", 60.0, 180.0},
      {R"(,"frequencyCap":{})", 60.0, 180.0},
      {R"(,"frequencyCap":{"afterLastAdSeconds":0})", 0.0, 180.0},
      {R"(,"frequencyCap":{"afterLastAdSeconds":30.5,"firstPlaySeconds":86400})", 30.5, 86400.0},
  };
  for (const Case& c : cases) {
    const auto path =
        Write("ads.json",
              std::string(R"({"rewarded":"r","interstitial":"i","banner":"b")") + c.cap + "}");
    const AdUnitConfig::Loaded loaded = AdUnitConfig::LoadFile(path);
    ASSERT_TRUE(loaded.ok()) << c.cap << ": " << loaded.error;
    EXPECT_EQ(loaded.cap.afterLastAdSeconds, c.afterLastAd) << c.cap;
    EXPECT_EQ(loaded.cap.firstPlaySeconds, c.firstPlay) << c.cap;
  }
}

TEST_F(AdUnitConfigTest, BadFilesAreRefusedWholeWithTheReason) {
  struct Case {
    const char* text;  // null: no file at all
    const char* error;
  };
  // The last rows hold three good ids and fail on the cap alone. An unknown setting is an error
  // instead of being ignored, and a number written as a string is not converted.
  const Case cases[] = {
      {nullptr, "cannot read the ad unit ids"},
      {"{\"rewarded\": ", "not a JSON document"},
      {"[1, 2, 3]", "expected an object of three ad unit ids"},
      {R"({"rewarded":"r","interstitial":"i"})", "\"banner\" must be a non-empty string"},
      {R"({"rewarded":"r","interstitial":"","banner":"b"})",
       "\"interstitial\" must be a non-empty string"},
      {R"({"rewarded":7,"interstitial":"i","banner":"b"})",
       "\"rewarded\" must be a non-empty string"},
      {R"({"rewarded":"r","interstitial":"i","banner":"b","frequencyCap":60})",
       "\"frequencyCap\" must be an object"},
      {R"({"rewarded":"r","interstitial":"i","banner":"b","frequencyCap":{"perDay":3}})",
       "\"frequencyCap.perDay\" is not a setting (expected afterLastAdSeconds or "
       "firstPlaySeconds)"},
      {R"({"rewarded":"r","interstitial":"i","banner":"b","frequencyCap":{"firstPlaySeconds":-1}})",
       "\"frequencyCap.firstPlaySeconds\" must be seconds from 0 to 86400"},
      {R"({"rewarded":"r","interstitial":"i","banner":"b","frequencyCap":{"afterLastAdSeconds":"1"}})",
       "\"frequencyCap.afterLastAdSeconds\" must be seconds from 0 to 86400"},
  };
  for (const Case& c : cases) {
    const auto path = c.text ? Write("ads.json", c.text) : folder.path() / "missing.json";
    const AdUnitConfig::Loaded loaded = AdUnitConfig::LoadFile(path);
    EXPECT_EQ(loaded.error, path.string() + ": " + c.error);
    // The ids stay empty even where the file held good ones, so a caller cannot end up with half a
    // configuration.
    EXPECT_TRUE(loaded.ids.rewarded.empty() && loaded.ids.interstitial.empty() &&
                loaded.ids.banner.empty())
        << "nothing of a bad file is used";
  }
}

// /dev/zero once read until memory ran out: the size was checked only once all of it was in.
TEST_F(AdUnitConfigTest, WhatIsNoFileOfIdsIsRefusedWithoutBeingReadWhole) {
  const auto fifo = folder.path() / "fifo";
  // A blocking open of a pipe for reading waits for a writer, and there is none: a loader that
  // opened it that way would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Well-formed JSON with a valid shape, so size is the one reason to refuse it: the 65536 letters
  // reach the limit by themselves and the text around them goes over it.
  const auto large = Write("large.json", R"({"rewarded":"r","interstitial":"i","banner":")" +
                                             std::string(64 * 1024, 'b') + "\"}");
  struct Case {
    std::filesystem::path path;
    std::string error;
  };
  const Case cases[] = {
      {"/dev/zero", "is a device, not a file of ad unit ids"},
      {folder.path(), "is a folder, not a file of ad unit ids"},
      {fifo, "is a pipe, not a file of ad unit ids"},  // nobody writes it: must not wait
      {large, "larger than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(AdUnitConfig::LoadFile(c.path).error, c.path.string() + ": " + c.error);
  }
}

}  // namespace
}  // namespace hr
