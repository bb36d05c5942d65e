// SPDX-License-Identifier: MIT
// The save against what other processes do to it: a second copy of the game on the same save,
// a copy killed while it holds it, and a save the player may not read. Each runs the real
// program (HUSHRUN, on the content in HR_RESOURCES) as separate processes, since a lock held
// and let go by the kernel is what is tested.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/storage/SaveFileReader.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempDir.h"

extern char** environ;

namespace reliability_test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using ::testing::HasSubstr;

constexpr auto kLongestWait = std::chrono::seconds(120);  // for one line, in the slowest build
constexpr const char* kSaveFileName = "hushrun.db";
constexpr uid_t kNobody = 65534;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::vector<std::string> Game(const fs::path& data, std::vector<std::string> more) {
  std::vector<std::string> args{Environment("HUSHRUN"), "--headless",  "--data-dir",
                                data.string(),          "--resources", Environment("HR_RESOURCES")};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A program running beside the test, its stdout and stderr collected as they come.
class Process final {
 public:
  explicit Process(const std::vector<std::string>& args) : child_(args) {}

  // Reads until stdout holds a whole line, or the wait is over.
  bool WaitForLine() {
    const auto deadline = Clock::now() + kLongestWait;
    while (out_.find('\n') == std::string::npos && Clock::now() < deadline)
      if (!ReadSome(deadline)) return false;
    return out_.find('\n') != std::string::npos;
  }
  // Reads everything until the program ends; its exit code (-1: killed, or still running).
  int Wait() {
    const auto deadline = Clock::now() + kLongestWait;
    while (ReadSome(deadline)) {
    }
    const int status = child_.Reap();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Kill() {
    child_.Kill();
    Wait();
  }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  bool ReadSome(Clock::time_point deadline) {
    return child_.ReadSome(
        deadline, [this](hr::test::ChildProcess::Stream stream, std::string_view bytes) {
          (stream == hr::test::ChildProcess::Stream::Out ? out_ : err_).append(bytes);
        });
  }

  hr::test::ChildProcess child_;
  std::string out_, err_;
};

int SavedLevel(const fs::path& file) {
  for (const auto& entry : hr::SaveFileReader::Read(file).entries)
    if (entry.key == "Level") return std::get<std::int32_t>(entry.value);
  return 1;
}

using hr::test::Listing;

class SaveGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Environment("HUSHRUN").empty()) << "HUSHRUN names the program";
  }
  hr::test::TempDir dir{"hushrun-guard"};
  fs::path data = dir.path() / "save";
};

// Two copies on one save once each wrote their own idea of it over the other's: the slower one
// put its older level back, and on a fresh save one of them failed on the other's half-made
// table.
TEST_F(SaveGuardTest, ASecondGameOnTheSameSaveIsRefusedUntilTheFirstIsGoneHoweverItWent) {
  Process first(Game(data, {"--bot", "perfect", "--levels", "1000000"}));
  ASSERT_TRUE(first.WaitForLine()) << first.err();  // it plays, so it holds the save

  Process second(Game(data, {"--bot", "perfect", "--levels", "3"}));
  EXPECT_EQ(second.Wait(), 1);
  EXPECT_EQ(second.err(), "hushrun: another Hush Run is using this save: " +
                              (data / kSaveFileName).string() + "\n");
  EXPECT_EQ(second.out(), "") << "it played nothing";

  // A QA run on a folder of its own is not held up.
  Process elsewhere(Game(dir.path() / "other", {"--bot", "perfect", "--levels", "1"}));
  EXPECT_EQ(elsewhere.Wait(), 0) << elsewhere.err();

  first.Kill();  // a killed game leaves no stale lock behind
  const int level = SavedLevel(data / kSaveFileName);
  Process third(Game(data, {"--bot", "perfect", "--levels", "1"}));
  EXPECT_EQ(third.Wait(), 0) << third.err();
  EXPECT_EQ(third.err(), "");
  EXPECT_THAT(third.out(), HasSubstr("level=" + std::to_string(level) + " "));
  EXPECT_EQ(SavedLevel(data / kSaveFileName), level + 1);
}

// A save the player may not read was once taken for damage: kept aside, and a fresh save put
// in its place, so that the game showed level 1.
TEST_F(SaveGuardTest, ASaveThatMayNotBeReadStopsTheGameAndIsLeftAlone) {
  Process made(Game(data, {"--bot", "perfect", "--levels", "2"}));
  ASSERT_EQ(made.Wait(), 0) << made.err();
  const fs::path save = data / kSaveFileName;
  const std::string before = hr::test::ReadAll(save);
  ASSERT_EQ(::chmod(save.c_str(), 0), 0);
  std::vector<std::string> args = Game(data, {"--bot", "perfect", "--levels", "1"});
  if (::geteuid() == 0) {
    // Root reads any file: the game runs as nobody, who may not. The folders on the way must
    // let nobody through.
    for (fs::path at = data; at != at.root_path(); at = at.parent_path())
      if (at.string().starts_with(dir.path().string()))
        fs::permissions(at, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    const std::vector<std::string> drop{"setpriv", "--reuid=" + std::to_string(kNobody),
                                        "--regid=" + std::to_string(kNobody), "--clear-groups"};
    Process probe({drop[0], drop[1], drop[2], drop[3], Environment("HUSHRUN"), "--version"});
    if (probe.Wait() != 0)
      GTEST_SKIP() << "cannot run the game as nobody here (setpriv from util-linux, and a build "
                      "that nobody may read): "
                   << probe.err();
    args.insert(args.begin(), drop.begin(), drop.end());
  }
  const std::vector<std::string> listing = Listing(data);
  Process refused(args);
  EXPECT_EQ(refused.Wait(), 1);
  EXPECT_EQ(refused.err(),
            "hushrun: cannot read the save: permission denied (" + save.string() + ")\n");
  EXPECT_EQ(refused.out(), "") << "nothing was played on a fresh save";
  EXPECT_EQ(Listing(data), listing) << "nothing kept aside, nothing made";
  ASSERT_EQ(::chmod(save.c_str(), 0644), 0);
  EXPECT_EQ(hr::test::ReadAll(save), before);
}

}  // namespace
}  // namespace reliability_test
