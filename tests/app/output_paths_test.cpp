// SPDX-License-Identifier: MIT
// Every file the command line asks the game to write, pointed at what a mistyped or hostile
// path may name: the save and what belongs to it, the content, pipes with and without a
// reader, the full device, folders. Each once cost a player's progress (a recording or a trace
// over the save), removed a device node, hung in open() or reported a failure as success.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "CliRun.h"
#include "app/GameSession.h"
#include "platform/engine/Debug.h"
#include "platform/render/Screen.h"
#include "platform/storage/SaveFileReader.h"
#include "support/AppTestSupport.h"
#include "support/FullDevice.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs the game with its output options aimed at awkward paths and checks the exit code, the line
// on stderr and what is left on disk. The fixture first lets a bot play two levels, so that there
// is progress to lose, and remembers the save's integer entries. Tests build their arguments
// through Game, or by hand for the icon, script and replay commands, and hand them to RunGame.
// Where a pipe needs a reader, a thread opens it before the game starts, and its bytes are
// collected after the game ends.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The save as the next game reads it.
std::vector<std::string> Saved(const fs::path& save) {
  // Only 32-bit integer entries are kept, as text such as "Level=3"; values of other types are
  // left out.
  std::vector<std::string> shown;
  for (const auto& entry : hr::SaveFileReader::Read(save).entries)
    if (const auto* i = std::get_if<std::int32_t>(&entry.value))
      shown.push_back(entry.key + "=" + std::to_string(*i));
  return shown;
}

// Reads a FIFO to its end on a thread of its own, as another program on the pipe would. Open
// before the game opens its end, so that the game finds a reader there.
class PipeReader final {
 public:
  // With O_NONBLOCK the reading end opens at once. Without it open() would wait for a writer, and
  // the game that writes is started only after this constructor returns.
  explicit PipeReader(const fs::path& fifo)
      : fd_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    // The thread gets its own copy of the descriptor's number, so it never touches the object
    // while that is still being built.
    read_ = std::async(std::launch::async, [fd = fd_] {
      std::string bytes;
      char buffer[4096];
      // Each wait lasts at most 60000 ms: if nothing comes for a minute, poll gives 0 and the
      // thread ends with what it has.
      pollfd wait{fd, POLLIN, 0};
      // No writer has come yet: poll waits. Once it has come and gone, read gives 0.
      while (::poll(&wait, 1, 60000) > 0) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got > 0) bytes.append(buffer, static_cast<std::size_t>(got));
      }
      return bytes;
    });
  }
  // Call bytes() before this runs: the thread must have finished with the descriptor when it is
  // closed.
  ~PipeReader() { ::close(fd_); }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // Blocks until the thread has met the end of the pipe. A future gives its value once, so call
  // this once for each reader.
  std::string bytes() { return read_.get(); }

 private:
  int fd_;
  std::future<std::string> read_;
};

class OutputPathsTest : public ::testing::Test {
 protected:
  // A real game makes the save the tests put at risk. An empty one would let ExpectSaveKept pass
  // with nothing to protect.
  OutputPathsTest() {
    hr::Debug::SetConsoleEnabled(false);
    EXPECT_EQ(RunGame(Game({"--bot", "perfect", "--levels", "2"})).code, 0);
    before_ = Saved(save());
    EXPECT_FALSE(before_.empty());
  }
  ~OutputPathsTest() override { hr::Screen::Reset(); }

  fs::path save() const { return data.path() / app::GameSession::kSaveFileName; }
  std::vector<std::string> Game(std::vector<std::string> more) const {
    std::vector<std::string> args{"--headless", "--resources", resources.root().string(),
                                  "--data-dir", data.path().string()};
    // The test's own options follow the common ones, so each test names only what it is about.
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // Nothing lost: a run that played (its trace failing only at the end) may have added to it.
  void ExpectSaveKept() const {
    EXPECT_EQ(hr::SaveFileReader::Read(save()).verdict,
              hr::SaveFileReader::Reading::Verdict::Healthy);
    // Only the level is compared, and it may have grown: a bot's run can win levels before its
    // trace fails.
    EXPECT_GE(Level(Saved(save())), Level(before_));
  }
  static int Level(const std::vector<std::string>& saved) {
    for (const std::string& entry : saved)
      if (entry.starts_with("Level=")) return std::stoi(entry.substr(6));
    return 0;
  }

  TempDir data;
  TempDir work;
  ResourcesCopy resources;

 private:
  std::vector<std::string> before_;
};

TEST_F(OutputPathsTest, EveryOutputOptionRefusesWhatItMustNotWriteAndSaysSoInOneLine) {
  const fs::path script = work.path() / "frames.jsonl";
  WriteFile(script, "{\"cmd\":\"frames\",\"n\":3}\n");
  fs::create_symlink(save(), work.path() / "save-link");
  fs::create_directories(work.path() / "folder");
  ASSERT_EQ(::mkfifo((work.path() / "fifo").c_str(), 0600), 0);
  struct Target {
    std::string label;
    fs::path path;
    std::string reason;
    // Asked after each run: true if the target is still what it was before.
    std::function<bool()> untouched;
  };
  const auto isFifo = [&] { return fs::is_fifo(work.path() / "fifo"); };
  const fs::path journal = save().string() + "-wal";
  // The save's own check is a plain true because ExpectSaveKept reads the save after each run
  // anyway.
  std::vector<Target> targets{
      {"the save", save(), "it is the save", [] { return true; }},
      // The game writes its journal itself as it plays; nothing of a trace may land there.
      {"its journal", journal, "it belongs to the save",
       [&] { return ReadFile(journal).find("\"f") == std::string::npos; }},
      {"its lock", fs::path(save().string() + ".lock"), "it belongs to the save",
       [&] { return fs::file_size(save().string() + ".lock") == 0; }},
      {"a link to it", work.path() / "save-link", "it is the save",
       [&] { return fs::is_symlink(work.path() / "save-link"); }},
      {"the content", resources.levelTable(), "it lies in the content folder",
       [&] { return ReadFile(resources.levelTable()).find("Configs") != std::string::npos; }},
      {"a pipe nobody reads", work.path() / "fifo", "it is a pipe that nobody reads", isFifo},
      {"a folder", work.path() / "folder", "it is a folder",
       [&] { return fs::is_empty(work.path() / "folder"); }},
      {"a missing folder", work.path() / "nowhere" / "file", "does not exist",
       [&] { return !fs::exists(work.path() / "nowhere"); }},
  };
  // This row joins the table only on a machine that has the device.
  if (hr::test::HaveFullDevice())
    targets.push_back(
        {"the full device", "/dev/full", "", [] { return fs::is_character_file("/dev/full"); }});
  struct Option {
    const char* label;
    std::function<std::vector<std::string>(const fs::path&)> args;
  };
  // The trace appears three times because frames, a script and a bot are different ways to run the
  // game, and each has to refuse the path.
  const Option options[] = {
      {"--record",
       [](const fs::path& p) {
         return std::vector<std::string>{"--frames", "3", "--record", p.string()};
       }},
      {"--trace of frames",
       [](const fs::path& p) {
         return std::vector<std::string>{"--frames", "3", "--trace", p.string()};
       }},
      {"--trace of a script",
       [&](const fs::path& p) {
         return std::vector<std::string>{"--script", script.string(), "--trace", p.string()};
       }},
      {"--trace of a bot",
       [](const fs::path& p) {
         return std::vector<std::string>{"--bot", "idle", "--trace", p.string()};
       }},
  };
  // Four options meet eight or nine targets, so up to 36 games play on one data folder. Damage
  // done by one run would still be there for the next.
  for (const Option& option : options)
    for (const Target& target : targets) {
      SCOPED_TRACE(std::string(option.label) + " onto " + target.label);
      const Ran ran = RunGame(Game(option.args(target.path)));
      EXPECT_EQ(ran.code, 2);
      EXPECT_THAT(ran.err, HasSubstr("hushrun: " + target.path.string() + ": "));
      EXPECT_THAT(ran.err, HasSubstr(target.reason));
      // One newline means one message: a second complaint about the same path would fail here.
      EXPECT_EQ(Lines(ran.err), 1) << ran.err;
      EXPECT_TRUE(target.untouched()) << "it was written or replaced";
      ExpectSaveKept();
    }
}

TEST_F(OutputPathsTest, APipeWithAReaderAndADeviceTakeTheOutputAsItComes) {
  const fs::path fifo = work.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Each option is paired with a piece of text that its output must hold, which proves that data
  // went through the pipe and not just that the run ended well.
  const std::pair<const char*, const char*> outputs[] = {{"--trace", "{\"frame\":1,"},
                                                         {"--record", "{\"end\":3,"}};
  for (const auto& [option, written] : outputs) {
    SCOPED_TRACE(option);
    // A new reader for each pass, since the last one stopped at its pipe's end. It stands before
    // RunGame because a pipe that nobody reads is refused.
    PipeReader reader(fifo);
    const Ran ran = RunGame(Game({"--frames", "3", option, fifo.string()}));
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_THAT(reader.bytes(), HasSubstr(written));
    EXPECT_TRUE(fs::is_fifo(fifo));
  }
  const Ran null = RunGame(Game({"--frames", "3", "--record", "/dev/null"}));
  EXPECT_EQ(null.code, 0) << null.err;
  EXPECT_TRUE(fs::is_character_file("/dev/null")) << "a device node is never removed";
}

TEST_F(OutputPathsTest, AReportOrIconsBoundForTheContentAreRefusedBeforeAnythingIsPlayed) {
  const fs::path sections = resources.root() / "Sections";
  // The names are taken before both commands, so a stray report, icon or temporary file left in
  // the folder shows up in the comparison at the end.
  const std::vector<std::string> listing = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sections))
      names.push_back(entry.path().filename().string());
    return names;
  }();
  const Ran report =
      RunGame(Game({"--balance", "--levels", "1", "--runs", "1", "--out", sections.string()}));
  EXPECT_EQ(report.code, 2);
  EXPECT_THAT(report.err, HasSubstr("cannot write the report there: it lies in the content"));
  EXPECT_EQ(Lines(report.err), 1) << report.err;
  // This command goes without Game's options, so the content folder is passed by hand.
  const Ran icons = RunGame({"--render-skin-icons", "--ids", "201", "--resources",
                             resources.root().string(), "--out", sections.string()});
  EXPECT_EQ(icons.code, 2);
  EXPECT_THAT(icons.err, HasSubstr("cannot write the skin icons there: it lies in the content"));
  EXPECT_EQ(Lines(icons.err), 1) << icons.err;
  std::vector<std::string> after;
  for (const auto& entry : fs::directory_iterator(sections))
    after.push_back(entry.path().filename().string());
  EXPECT_EQ(after, listing);
}

TEST_F(OutputPathsTest, ScriptsAndReplaysAreReadOnlyFromFiles) {
  const fs::path fifo = work.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    std::string told;
  };
  // /dev/zero never ends, so a game that tried to read it whole would not come back.
  const Case cases[] = {
      {{"--script", fifo.string()}, fifo.string() + ": is a pipe, not a script"},
      {{"--script", "/dev/zero"}, "/dev/zero: is a device, not a script"},
      {{"--replay", fifo.string()}, fifo.string() + ": is a pipe, not a replay"},
      {{"--replay", "/dev/zero"}, "/dev/zero: is a device, not a replay"},
      {{"--replay", work.path().string()}, work.path().string() + ": is a folder, not a replay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--resources", resources.root().string()});
    // A writer that never comes must not hold the game in open().
    const Ran ran = RunGame(args);
    EXPECT_EQ(ran.code, 2);
    // All of stderr is compared, so the refusal must be the only thing said.
    EXPECT_EQ(ran.err, "hushrun: " + c.told + "\n");
  }
}

}  // namespace
}  // namespace app_test
