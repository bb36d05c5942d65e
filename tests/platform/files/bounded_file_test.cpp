// SPDX-License-Identifier: MIT
// Reading what the game reads (content, configs, scripts, replays) with its size bounded as it
// is read, and only from regular files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/BoundedFile.h"
#include "support/TempDir.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using Problem = BoundedFile::Problem;

TEST(BoundedFileTest, OnlyARegularFileWithinItsLimitIsRead) {
  test::TempDir dir;
  std::ofstream(dir.path() / "small") << "twelve bytes";
  std::ofstream(dir.path() / "large") << std::string(200000, 'x');  // several reads' worth
  fs::create_directories(dir.path() / "folder");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.path() / "zero");
  struct Case {
    fs::path file;
    std::size_t limit;
    Problem problem;
    const char* explained;
  };
  const Case cases[] = {
      {dir.path() / "small", 12, Problem::None, ""},
      {dir.path() / "small", 11, Problem::TooLarge, "is larger than the 11 bytes a script may be"},
      {dir.path() / "large", 150000, Problem::TooLarge, "is larger than"},
      {dir.path() / "large", 200000, Problem::None, ""},
      // Would read until memory runs out: refused before it is opened.
      {"/dev/zero", 1u << 30, Problem::Device, "is a device, not a script"},
      {dir.path() / "zero", 1u << 30, Problem::Device, "is a device, not a script"},
      // Would wait for a writer that never comes.
      {dir.path() / "fifo", 100, Problem::Pipe, "is a pipe, not a script"},
      {dir.path() / "folder", 100, Problem::Folder, "is a folder, not a script"},
      {dir.path() / "missing", 100, Problem::Missing, "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string() + " limit " + std::to_string(c.limit));
    const BoundedFile::Read read = BoundedFile::ReadAll(c.file, c.limit);
    EXPECT_EQ(read.problem, c.problem);
    EXPECT_THAT(read.Explain("a script", c.limit), ::testing::HasSubstr(c.explained));
    EXPECT_EQ(read.bytes.size(), c.problem == Problem::None ? fs::file_size(c.file) : 0u);
  }
}

}  // namespace
}  // namespace hr
