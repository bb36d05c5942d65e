// SPDX-License-Identifier: MIT
// Writing a file the game makes (a trace, a recording, a picture) without a path that can
// cost anything: the save and the content refused, a file replaced only when it is whole,
// devices written directly, pipes never waited for.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/OutputFile.h"
#include "platform/files/OutputGuard.h"
#include "support/Files.h"
#include "support/FullDevice.h"
#include "support/TempDir.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using test::Listing;
using test::ReadAll;
using ::testing::HasSubstr;

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read or linked right after. An existing file loses its old content.
void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Builds a small game folder for each test: a save with its journal beside it, and a content
// folder with one file. Both are put under the guard.
class OutputFileTest : public ::testing::Test {
 protected:
  // The guard's list is shared by the process, so the one in force is kept before the constructor
  // replaces it and put back by the destructor. The temporary folder is a member and exists before
  // this body runs.
  OutputFileTest() : saved_(OutputGuard::Current()) {
    fs::create_directories(content());
    fs::create_directories(data());
    Write(save(), "the player's progress");
    Write(fs::path(save().string() + "-wal"), "its journal");
    Write(content() / "Levels.json", "{}");
    // Family covers the save and the files named after it. Folder covers all that lies below the
    // folder, whether it exists yet or not.
    OutputGuard::Protect({{save(), "the save", OutputGuard::Scope::Family},
                          {content(), "the content folder", OutputGuard::Scope::Folder}});
  }
  ~OutputFileTest() override { OutputGuard::Protect(saved_); }

  fs::path save() const { return dir.path() / "data" / "hushrun.db"; }
  fs::path content() const { return dir.path() / "resources"; }
  fs::path data() const { return dir.path() / "data"; }

  test::TempDir dir;

 private:
  std::vector<OutputGuard::Protected> saved_;
};

TEST_F(OutputFileTest, TheSaveItsFamilyAndTheContentAreRefusedByAnyName) {
  fs::create_symlink(save(), dir.path() / "link-to-save");
  // A hard link has no path in common with the save and is no link to follow. Just the identity of
  // the file itself can give it away.
  fs::create_hard_link(save(), dir.path() / "second-name");
  fs::create_directory_symlink(data(), dir.path() / "data-link");
  struct Case {
    fs::path target;
    const char* reason;
  };
  // The ".lock" and ".damaged-" files do not exist here, so the family has to be recognised by
  // name. "new.png" and "sub" do not exist either, and the path through ".." must still be seen to
  // end in the content folder.
  const Case cases[] = {
      {save(), "it is the save"},
      {dir.path() / "link-to-save", "it is the save"},
      {dir.path() / "second-name", "it is the save"},
      {dir.path() / "data-link" / "hushrun.db", "it is the save"},
      {data() / "." / "hushrun.db", "it is the save"},
      {fs::path(save().string() + "-wal"), "it belongs to the save"},
      {fs::path(save().string() + ".lock"), "it belongs to the save"},
      {fs::path(save().string() + ".damaged-20250101T000000Z"), "it belongs to the save"},
      {content() / "Levels.json", "it lies in the content folder"},
      {content() / "new.png", "it lies in the content folder"},
      {content() / "sub" / ".." / "x", "it lies in the content folder"},
  };
  // Taken before the attempts, so that a temporary or empty file left by a refused open would show
  // in the comparison below.
  const std::vector<std::string> before = Listing(data());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.string());
    const OutputFile::Opened opened = OutputFile::Open(c.target);
    EXPECT_FALSE(opened.file);
    EXPECT_THAT(opened.error, HasSubstr(c.reason));
    // Check must give the same reason as Open, so a caller can ask first without opening anything.
    EXPECT_THAT(OutputFile::Check(c.target), HasSubstr(c.reason));
  }
  EXPECT_EQ(ReadAll(save()), "the player's progress");
  EXPECT_EQ(Listing(data()), before);
  EXPECT_EQ(Listing(content()), std::vector<std::string>{"Levels.json"});
  // The content's icon folder takes the icons, and nothing else of the content does.
  fs::create_directories(content() / "Textures" / "Caps");
  // The second argument names a folder that is exempt from the guard, and an empty answer means
  // the target may be written.
  EXPECT_EQ(OutputFile::Check(content() / "Textures" / "Caps" / "Skin_1.png",
                              content() / "Textures" / "Caps"),
            "");
  EXPECT_THAT(OutputFile::Check(content() / "Levels.json", content() / "Textures" / "Caps"),
              HasSubstr("content folder"));
  // The exemption lifts the rule for a protected folder but not the one for the save, even when
  // the save lies inside the exempt folder.
  EXPECT_THAT(OutputFile::Check(save(), data()), HasSubstr("it is the save"));
}

TEST_F(OutputFileTest, AFileIsReplacedOnlyWhenWholeAndKeepsItsPermissions) {
  const fs::path target = dir.path() / "trace.jsonl";
  Write(target, "the old trace");
  ::chmod(target.c_str(), 0640);
  {
    OutputFile::Opened opened = OutputFile::Open(target);
    ASSERT_TRUE(opened.file) << opened.error;
    opened.file->stream() << "half of a new one";
    // Flushing pushes the bytes out of the stream's buffer. The old text read next then shows that
    // they went somewhere other than the target.
    opened.file->stream().flush();
    EXPECT_EQ(ReadAll(target), "the old trace") << "until it is committed";
    // Dropped without a commit, as when the run fails: the old file stays, nothing is left.
  }
  EXPECT_EQ(ReadAll(target), "the old trace");
  // An exact listing, so a temporary file left beside the target would fail it.
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"data", "resources", "trace.jsonl"}));

  OutputFile::Opened opened = OutputFile::Open(target);
  ASSERT_TRUE(opened.file) << opened.error;
  opened.file->stream() << "a new trace";
  EXPECT_EQ(opened.file->Commit(), "");
  EXPECT_EQ(ReadAll(target), "a new trace");
  // The mode set before the first open must carry over to the new file. Otherwise replacing a file
  // would quietly change who may read it.
  EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0640));
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"data", "resources", "trace.jsonl"}));
}

TEST_F(OutputFileTest, ALinkToAFileLeadsToTheFileWhichIsReplacedAndTheLinkStays) {
  const fs::path file = dir.path() / "real.txt";
  const fs::path link = dir.path() / "link.txt";
  Write(file, "old");
  fs::create_symlink(file, link);
  // The replacement has to be made at the link's target. Renaming a new file over the link's own
  // name would turn the link into a plain file and leave the old text in real.txt.
  EXPECT_EQ(OutputFile::WriteWhole(link, "new"), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(file), "new");
}

TEST_F(OutputFileTest, WhatIsNeitherAFileNorADeviceNorANewNameIsRefusedAndLeftAsItWas) {
  fs::create_directories(dir.path() / "folder");
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
  Write(dir.path() / "plain", "x");
  struct Case {
    fs::path target;
    std::string reason;
  };
  // The reason names the obstacle: a missing parent folder is told by its path, a parent that is a
  // plain file is told apart from a missing one, and an empty path has its own message.
  const Case cases[] = {
      {dir.path() / "folder", "it is a folder"},
      {dir.path() / "missing" / "trace",
       "the folder " + (dir.path() / "missing").string() + " does not exist"},
      {dir.path() / "plain" / "trace", "is not a folder"},
      {dir.path() / "dangling", "it is a link that leads nowhere"},
      {"", "no file is named"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.string());
    EXPECT_THAT(OutputFile::Open(c.target).error, HasSubstr(c.reason));
  }
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling"));
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere")) << "a planted link is never followed";
}

TEST_F(OutputFileTest, APipeIsRefusedAtOnceWithoutAReaderAndWrittenWithOne) {
  const fs::path fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Without a reader an open that waited would never return; this one says so at once.
  EXPECT_EQ(OutputFile::Open(fifo).error, "it is a pipe that nobody reads");

  // Opening a pipe for reading blocks until a writer comes, so the reader needs a thread of its
  // own. The launch policy makes sure it starts now and not at get().
  std::future<std::string> read = std::async(std::launch::async, [&] { return ReadAll(fifo); });
  OutputFile::Opened opened;
  // The reader's open may come a moment after the thread starts.
  for (int tries = 0; !opened.file && tries < 500; ++tries) {
    opened = OutputFile::Open(fifo);
    // Tries 500 times with 2 ms between them, so a reader that does not turn up costs about a
    // second and not a hung test.
    if (!opened.file) ::usleep(2000);
  }
  ASSERT_TRUE(opened.file) << opened.error;
  opened.file->stream() << "through the pipe";
  // The reader reads to the end of the file, which on a pipe comes when the last writer closes.
  // The get() below returns because Commit has closed this end.
  EXPECT_EQ(opened.file->Commit(), "");
  EXPECT_EQ(read.get(), "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo)) << "a pipe is never replaced";
}

TEST_F(OutputFileTest, ADeviceIsWrittenDirectlyAndItsErrorsAreTold) {
  EXPECT_EQ(OutputFile::WriteWhole("/dev/null", "gone"), "");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  HR_SKIP_WITHOUT_FULL_DEVICE();
  OutputFile::Opened full = OutputFile::Open("/dev/full");
  ASSERT_TRUE(full.file) << full.error;
  // A short text could sit in the buffer until the commit. This much forces a write, so failed()
  // can tell of the error while the writing is still going on.
  full.file->stream() << std::string(100000, 'x');  // more than the buffer holds
  EXPECT_TRUE(full.file->failed());
  EXPECT_EQ(full.file->Commit(), "no space left on device");
  // A write that replaced its target by renaming would have left a regular file here.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(OutputFileTest, AFilePlacedEarlyIsInPlaceBeforeItIsFinished) {
  const fs::path target = dir.path() / "session.replay";
  Write(target, "an older recording");
  OutputFile::Opened opened = OutputFile::Open(target);
  ASSERT_TRUE(opened.file) << opened.error;
  opened.file->stream() << "header\n";
  // Place gives the file its final name while it stays open. The test does not flush, so Place
  // itself has to bring the header to disk.
  EXPECT_EQ(opened.file->Place(), "");
  EXPECT_EQ(ReadAll(target), "header\n") << "a game that dies now leaves what it wrote";
  opened.file->stream() << "frame 1\n";
  EXPECT_EQ(opened.file->Commit(), "");
  // What is written after placing goes on in the same file, and the commit neither repeats nor
  // drops the header.
  EXPECT_EQ(ReadAll(target), "header\nframe 1\n");
}

}  // namespace
}  // namespace hr
