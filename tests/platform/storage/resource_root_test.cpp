// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/storage/ResourceRoot.h"
#include "support/TempDir.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// A machine in a folder: an installed prefix, a checkout with a build tree, a player's data
// folder and the system's data folders, any of which may hold content.
class ResourceRootTest : public ::testing::Test {
 protected:
  // Makes a folder count as content by putting the marker file in it. The directories come first
  // because an ofstream doesn't create them, and the unnamed stream closes at the end of its
  // statement, so the file is complete on return.
  fs::path Content(const fs::path& folder) const {
    fs::create_directories(folder / "Levels");
    std::ofstream(folder / ResourceRoot::kMarker) << "{}";
    return folder;
  }
  // Creates the folder without a marker, so on its own it is a place that the search has to pass
  // over.
  fs::path Folder(const std::string& relative) const {
    fs::create_directories(dir.path() / relative);
    return dir.path() / relative;
  }
  // Only the program's folder is created here. The data folders are merely named, in the order
  // data home, home, and a colon-separated system list, and all lie inside the temporary folder,
  // so the machine's own data folders play no part.
  ResourceRoot::Places Places(const std::string& program) const {
    return {
        Folder(program),
        {(dir.path() / "home/.data").string(), (dir.path() / "home").string(),
         (dir.path() / "usr/local/share").string() + ":" + (dir.path() / "usr/share").string()}};
  }

  test::TempDir dir{"hushrun-root"};
};

TEST_F(ResourceRootTest, AnInstalledGameFindsItsShareFolderBeforeAnythingElse) {
  const fs::path installed = Content(dir.path() / "opt/game/share/hushrun");
  Content(dir.path() / "opt/resources");       // a tree folder further up
  Content(dir.path() / "home/.data/hushrun");  // and the player's own
  EXPECT_EQ(ResourceRoot::Find(Places("opt/game/bin")), installed);
  // A trailing slash gives a path an empty last component, so its parent_path is the same folder
  // without the slash. Climbing from "bin/" must still reach opt/game.
  EXPECT_EQ(ResourceRoot::Find(Places("opt/game/bin/")), installed);  // as SDL spells it
}

TEST_F(ResourceRootTest, ABuildTreeFindsTheCheckoutsResourcesAboveTheProgram) {
  const fs::path checkout = Content(dir.path() / "src/hushrun/resources");
  // From bin the climb goes to release, build and then hushrun, so resources is found three steps
  // up. In the second case hushrun lies five steps above e, which is too far.
  EXPECT_EQ(ResourceRoot::Find(Places("src/hushrun/build/release/bin")), checkout);
  // Beyond the folders searched, the tree's folder is out of reach.
  Folder("src/hushrun/a/b/c/d/e");
  EXPECT_NE(ResourceRoot::Find(Places("src/hushrun/a/b/c/d/e")), checkout);
}

TEST_F(ResourceRootTest, AFolderWithoutTheLevelTableIsPassedOver) {
  Folder("game/resources/Sections");
  std::ofstream(Folder("home/.data/hushrun") / "hushrun.db") << "a save, not content";
  const fs::path system = Content(dir.path() / "usr/share/hushrun");
  // Two earlier candidates exist but lack the marker: the tree's resources folder, and the
  // player's folder with only a save in it. Existing is not enough, so the search goes on to the
  // system folder.
  EXPECT_EQ(ResourceRoot::Find(Places("game/bin")), system);
}

TEST_F(ResourceRootTest, TheDataFoldersAreSearchedInTheirOrder) {
  ResourceRoot::Places places = Places("game/bin");
  const fs::path user = dir.path() / "home/.data/hushrun";
  const fs::path local = dir.path() / "usr/local/share/hushrun";
  const fs::path system = dir.path() / "usr/share/hushrun";
  const std::vector<fs::path> candidates = ResourceRoot::Candidates(places);
  // Positions are compared as iterators, so a smaller one means searched earlier. A missing local
  // folder would give end(), which the second comparison below refuses.
  const auto at = [&](const fs::path& p) {
    return std::find(candidates.begin(), candidates.end(), p);
  };
  ASSERT_NE(at(user), candidates.end());
  EXPECT_LT(at(user), at(local));
  EXPECT_LT(at(local), at(system));

  // Content is added from the lowest rank to the highest, so each new folder has to win over those
  // already filled. In the opposite order the first answer would simply stay the same.
  Content(system);
  EXPECT_EQ(ResourceRoot::Find(places), system);
  Content(local);
  EXPECT_EQ(ResourceRoot::Find(places), local);
  Content(user);
  EXPECT_EQ(ResourceRoot::Find(places), user);
}

TEST_F(ResourceRootTest, EnvironmentDefaultsAndRelativeEntriesFollowTheXdgRules) {
  struct Row {
    const char* name;
    std::string dataHome;
    std::string dataDirs;
    std::vector<fs::path> expectedTail;  // the candidates after the program's own
  };
  const std::string home = (dir.path() / "home").string();
  // The system list is split at colons and only absolute entries are kept: "relative:/opt/share:"
  // leaves /opt/share alone. A list with nothing but relative entries, such as "share:lib", gives
  // no system folders at all and doesn't fall back to the defaults.
  const std::vector<Row> rows{
      {"unset: ~/.local/share, then /usr/local/share and /usr/share",
       "",
       "",
       {fs::path(home) / ".local/share/hushrun", "/usr/local/share/hushrun", "/usr/share/hushrun"}},
      {"relative entries are ignored",
       "relative/data",
       "relative:/opt/share:",
       {fs::path(home) / ".local/share/hushrun", "/opt/share/hushrun"}},
      {"only relative system entries: none at all",
       "",
       "share:lib",
       {fs::path(home) / ".local/share/hushrun"}},
      {"set", "/data", "/a:/b", {"/data/hushrun", "/a/hushrun", "/b/hushrun"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // With no program folder given, the list holds just the data folders, so it can be compared
    // whole.
    const std::vector<fs::path> all =
        ResourceRoot::Candidates({{}, {row.dataHome, home, row.dataDirs}});
    EXPECT_EQ(all, row.expectedTail);
  }
}

TEST_F(ResourceRootTest, WithNoContentAnywhereEveryPlaceLookedAtIsNamedWithTheWaysToNameOne) {
  // Find still answers when nothing is there, with the installed share folder beside bin. Look is
  // the call that tells a real find from this fallback.
  EXPECT_EQ(ResourceRoot::Find(Places("prefix/bin")), dir.path() / "prefix/share/hushrun");
  const ResourceRoot::Search search = ResourceRoot::Look(Places("prefix/bin"));
  EXPECT_FALSE(search.found);
  EXPECT_EQ(search.looked, ResourceRoot::Candidates(Places("prefix/bin")));
  const std::string told = search.Problem();
  // The line breaks on both sides pin a whole line of the message, so a place can't pass by being
  // part of a longer path.
  for (const fs::path& place : search.looked)
    EXPECT_NE(told.find("\n  " + place.generic_string() + "\n"), std::string::npos) << place;
  EXPECT_NE(told.find("--resources DIR"), std::string::npos) << told;
  EXPECT_NE(told.find("HUSHRUN_RESOURCES=DIR"), std::string::npos) << told;

  const fs::path installed = Content(dir.path() / "prefix/share/hushrun");
  EXPECT_EQ(ResourceRoot::Look(Places("prefix/bin")).found, installed);
}

// A program without a window library finds the content as the game does: named outright by
// $HUSHRUN_RESOURCES, else from the folder the operating system says it runs from.
TEST_F(ResourceRootTest, TheVariableNamesTheFolderOutrightElseTheProgramsFolderIsSearched) {
  const char* before = std::getenv(ResourceRoot::kPathVariable);
  // The value is copied because setenv may invalidate the pointer that getenv returned. After
  // that, the pointer is only tested for null, to tell a variable that was unset from one that was
  // set.
  const std::string saved = before ? before : "";
  const fs::path named = Folder("named");  // no content there: named is named
  const fs::path checkout = Content(dir.path() / "tree/resources");
  setenv(ResourceRoot::kPathVariable, named.c_str(), 1);
  EXPECT_EQ(ResourceRoot::Default(Folder("tree/build/bin")), named);
  setenv(ResourceRoot::kPathVariable, "", 1);
  EXPECT_EQ(ResourceRoot::Default(Folder("tree/build/bin")), checkout);
  // The environment belongs to the whole process, so it is put back for the tests that run after
  // this one.
  if (before)
    setenv(ResourceRoot::kPathVariable, saved.c_str(), 1);
  else
    unsetenv(ResourceRoot::kPathVariable);

  const fs::path program = ResourceRoot::ProgramDir();
  // This must stop the test: joined to an empty path, the name below would be looked up in the
  // current directory.
  ASSERT_FALSE(program.empty());
  EXPECT_TRUE(fs::exists(program / "test_storage")) << program;
}

}  // namespace
}  // namespace hr
