// SPDX-License-Identifier: MIT
// The base-directory rules the save folder and the content lookup share.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/BaseDirs.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// Feeds BaseDirs hand-made environment values and compares the folders it derives from them. Each
// row pairs one environment with the data home expected, or with nothing when no absolute path can
// be formed. The environment's fields are positional: data home, HOME, then the colon-separated
// data directories.
struct DataHomeCase {
  const char* name;
  BaseDirs::Environment environment;
  std::optional<fs::path> home;
};

class BaseDirsDataHomeTest : public ::testing::TestWithParam<DataHomeCase> {};

// A relative entry would put the save under whatever folder the game was started from.
TEST_P(BaseDirsDataHomeTest, TakesOnlyAbsolutePaths) {
  EXPECT_EQ(BaseDirs::DataHome(GetParam().environment), GetParam().home) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BaseDirsDataHomeTest,
    ::testing::Values(DataHomeCase{"XDG_DATA_HOME first", {"/data", "/home/p", ""}, "/data"},
                      DataHomeCase{"else HOME's", {"", "/home/p", ""}, "/home/p/.local/share"},
                      DataHomeCase{"a relative XDG_DATA_HOME is ignored",
                                   {"data", "/home/p", ""},
                                   "/home/p/.local/share"},
                      DataHomeCase{"nothing without HOME", {"", "", ""}, std::nullopt},
                      DataHomeCase{"nor with a relative one", {"data", "home", ""}, std::nullopt}));

TEST(BaseDirsTest, DataDirsKeepTheirOrderAndLeaveOutRelativeEntries) {
  EXPECT_EQ(BaseDirs::DataDirs({"", "", ""}),
            (std::vector<fs::path>{"/usr/local/share/", "/usr/share/"}));
  // The value splits at colons into /b, rel, an empty piece and /a; the absolute ones stay in the
  // order given, unsorted.
  EXPECT_EQ(BaseDirs::DataDirs({"", "", "/b:rel::/a"}), (std::vector<fs::path>{"/b", "/a"}));
  // A list holding only relative entries comes out empty: the two /usr defaults do not step in for
  // it.
  EXPECT_EQ(BaseDirs::DataDirs({"", "", "rel"}), std::vector<fs::path>{});
}

}  // namespace
}  // namespace hr
