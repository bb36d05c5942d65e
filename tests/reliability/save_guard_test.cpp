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
  explicit Process(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int out[2], err[2];
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    EXPECT_EQ(::posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ), 0)
        << args[0];
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    fds_[0] = {out[0], POLLIN, 0};
    fds_[1] = {err[0], POLLIN, 0};
  }
  ~Process() {
    if (pid_ > 0 && !reaped_) Kill();
    for (const pollfd& fd : fds_)
      if (fd.fd >= 0) ::close(fd.fd);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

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
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Kill() {
    ::kill(pid_, SIGKILL);
    Wait();
  }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  bool ReadSome(Clock::time_point deadline) {
    if (fds_[0].fd < 0 && fds_[1].fd < 0) return false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || ::poll(fds_, 2, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
      if (fds_[i].fd < 0 || !(fds_[i].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t got = ::read(fds_[i].fd, buffer, sizeof buffer);
      if (got <= 0) {
        ::close(fds_[i].fd);
        fds_[i].fd = -1;
        continue;
      }
      (i == 0 ? out_ : err_).append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }

  pid_t pid_ = 0;
  bool reaped_ = false;
  pollfd fds_[2] = {};
  std::string out_, err_;
};

int SavedLevel(const fs::path& file) {
  for (const auto& entry : hr::SaveFileReader::Read(file).entries)
    if (entry.key == "Level") return std::get<std::int32_t>(entry.value);
  return 1;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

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
  const std::string before = Bytes(save);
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
  EXPECT_EQ(Bytes(save), before);
}

}  // namespace
}  // namespace reliability_test
