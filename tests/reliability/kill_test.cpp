// SPDX-License-Identifier: MIT
// The game killed at random instants, as a phone kills an app it needs the memory of: a bot
// plays on the shipped content, is killed with SIGKILL, and the next one plays on from the same
// save. After every kill the save must pass SQLite's integrity check, must not be taken for
// damaged, and must hold every win the killed game printed. One more win than printed is fine:
// the kill fell between the save of the win and its line. The instants follow the game's own
// pace, so that debug and sanitizer builds are killed as often mid-level as an optimised one:
// after 0 to 2 result lines, and then anywhere within the time a level has been taking.
//
// HUSHRUN names the program, HR_RESOURCES the content; HR_KILLS sets the number of kills (the
// build's default comes in HR_KILLS_DEFAULT) and HR_KILL_SEED (default 1) the random instants,
// so that a long run is one command:
//   HR_KILLS=1000 ctest --preset release -L reliability -R kill -V
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/SaveFileReader.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

extern char** environ;

namespace reliability_test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultKills = 25;
constexpr int kMostLinesBeforeKill = 2;
constexpr auto kLongestWait = std::chrono::seconds(120);  // for one line, in the slowest build
constexpr const char* kSaveFileName = "hushrun.db";

std::string Environment(const char* name, const std::string& fallback = {}) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

struct Death {
  std::string out;  // what the game printed before it died
  std::string err;
  std::vector<double> lineMs;  // when each line of `out` was complete, from the start
  bool killed = false;         // false: it exited on its own first
};

// The moment of the kill: once the game has printed `lines` lines, after `thenMs` more.
struct Instant {
  int lines = 0;
  int thenMs = 0;
};

class Child final {
 public:
  explicit Child(const std::vector<std::string>& args) : start_(Clock::now()), child_(args) {}

  // Reads what the game prints until `done` holds, the deadline passes or both pipes end.
  template <class Done>
  void Collect(Clock::time_point deadline, Done done) {
    while (child_.reading() && !done() && Clock::now() < deadline)
      child_.ReadSome(deadline, [this](hr::test::ChildProcess::Stream stream,
                                       std::string_view bytes) { Take(stream, bytes); });
  }

  // What was written before the kill is all in the pipes: the kernel keeps it.
  Death Kill() {
    death_.killed = child_.Kill();
    death_.killed = death_.killed && WIFSIGNALED(child_.Reap());
    Collect(Clock::now() + std::chrono::seconds(5), [] { return false; });
    return death_;
  }
  const Death& death() const { return death_; }

 private:
  void Take(hr::test::ChildProcess::Stream stream, std::string_view bytes) {
    if (stream == hr::test::ChildProcess::Stream::Err) {
      death_.err.append(bytes);
      return;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    for (char c : bytes) {
      death_.out += c;
      if (c == '\n') death_.lineMs.push_back(ms);
    }
  }

  Clock::time_point start_;
  hr::test::ChildProcess child_;
  Death death_;
};

Death PlayAndKill(const fs::path& data, int seed, Instant instant) {
  Child child({Environment("HUSHRUN"), "--headless", "--bot", "perfect", "--levels", "1000000",
               "--seed", std::to_string(seed), "--data-dir", data.string(), "--resources",
               Environment("HR_RESOURCES")});
  const auto lines = static_cast<std::size_t>(instant.lines);
  child.Collect(Clock::now() + kLongestWait, [&] { return child.death().lineMs.size() >= lines; });
  child.Collect(Clock::now() + std::chrono::milliseconds(instant.thenMs), [] { return false; });
  return child.Kill();
}

// Milliseconds a level has taken, from the lines of one life; `previous` if it shows none.
double LevelMs(const Death& death, double previous) {
  const auto& ms = death.lineMs;
  if (ms.size() >= 2) return (ms.back() - ms.front()) / static_cast<double>(ms.size() - 1);
  return ms.size() == 1 ? std::max(previous, ms.front() / 2) : previous;
}

int WinsIn(const std::string& out) {
  static const std::regex kWon("level=[0-9]+ recipe=[0-9]+ result=won[^\n]*\n");
  return static_cast<int>(
      std::distance(std::sregex_iterator(out.begin(), out.end(), kWon), std::sregex_iterator()));
}

int SavedLevel(const fs::path& file) {
  for (const auto& entry : hr::SaveFileReader::Read(file).entries)
    if (entry.key == "Level") return std::get<std::int32_t>(entry.value);
  return 1;
}

TEST(KillTest, EveryPrintedWinSurvivesAKillAndTheSaveIsNeverDamaged) {
  ASSERT_FALSE(Environment("HUSHRUN").empty()) << "HUSHRUN names the program";
  const int kills = std::stoi(
      Environment("HR_KILLS", Environment("HR_KILLS_DEFAULT", std::to_string(kDefaultKills))));
  if (kills == 0) GTEST_SKIP() << "no kills asked for in this build (HR_KILLS)";
  std::mt19937 random(static_cast<unsigned>(std::stoul(Environment("HR_KILL_SEED", "1"))));
  hr::test::TempDir data("hushrun-kill");
  const fs::path save = data.path() / kSaveFileName;

  int level = 1, printedWins = 0, unprintedWins = 0;
  double levelMs = 0.0;  // unknown until the first life shows a line
  for (int kill = 1; kill <= kills; ++kill) {
    const Instant instant{
        levelMs == 0.0 ? 1 : std::uniform_int_distribution<int>(0, kMostLinesBeforeKill)(random),
        static_cast<int>(std::uniform_real_distribution<double>(0.0, levelMs)(random))};
    SCOPED_TRACE("kill " + std::to_string(kill) + ", " + std::to_string(instant.thenMs) +
                 " ms after line " + std::to_string(instant.lines));
    const Death death = PlayAndKill(data.path(), kill, instant);
    ASSERT_TRUE(death.killed) << "the game ended on its own: " << death.err;
    EXPECT_EQ(death.err, "") << "a damaged or unsaved save is told on stderr";
    levelMs = LevelMs(death, levelMs);
    if (!fs::exists(save)) continue;  // killed before it opened the save

    const auto reading = hr::SaveFileReader::Read(save);
    ASSERT_EQ(hr::SqlitePrefsStore::CheckIntegrity(save), "ok");
    ASSERT_NE(reading.verdict, hr::SaveFileReader::Reading::Verdict::Damaged) << reading.reason;
    const int wins = WinsIn(death.out);
    const int saved = SavedLevel(save);
    ASSERT_GE(saved, level + wins) << "a printed win was lost";
    ASSERT_LE(saved, level + wins + 1) << "more wins saved than played";
    printedWins += wins;
    unprintedWins += saved - level - wins;
    level = saved;
  }
  std::printf("%d kills survived: %d wins printed and saved, %d saved before their line\n", kills,
              printedWins, unprintedWins);
  EXPECT_GT(printedWins, 0) << "no kill fell after a win";
}

}  // namespace
}  // namespace reliability_test
