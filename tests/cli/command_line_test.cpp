// SPDX-License-Identifier: MIT
// The command line the game and its tools share: what a user sees on --help and on a mistake.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace cli_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Tests the shared command line by running it in process on a small demo program and comparing its
// exact output. Parse feeds it the arguments and gathers the result, standard output and standard
// error into this struct. An empty result means the program should go on; a number is the code it
// should exit with. Help and version go to standard output with code 0, while mistakes go to
// standard error with code 2.
struct Parsed {
  std::optional<int> done;
  std::string out;
  std::string err;
};

// A small program with an option of each kind the game has.
class CommandLineTest : public ::testing::Test {
 protected:
  // The options write straight into the fixture's members, which therefore have to live as long as
  // the command line. GoogleTest builds a new fixture for each test, so values parsed in one do
  // not reach another.
  CommandLineTest() : line("hushrun-demo", "Shows the command line.", "1.2") {
    line.app().add_flag("--headless", headless, "run without a window");
    line.app()
        .add_option("--frames", frames, "run N frames, then exit")
        ->option_text("N")
        ->check(cli::WholeNumber(0, 1000));
    // Both bounds are 64-bit unsigned, because the upper one, 18446744073709551615, fits no signed
    // type of that size.
    line.app()
        .add_option("--seed", seed, "seed the random source")
        ->option_text("N")
        ->check(cli::WholeNumber(std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max()));
    line.app()
        .add_option("--bot", bot, "let BOT play")
        ->option_text("BOT")
        ->check(cli::OneOf({"perfect", "idle"}));
    line.app().add_option("--out", out, "write into DIR")->option_text("DIR");
    // With its indent of 6 this name ends at column 25, while meanings begin at column 26. That
    // leaves no proper gap, so the help has to put the meaning on a line of its own and wrap it.
    line.app().add_flag("--render-skin-icons", icons,
                        "a name too long for its column, and a meaning that goes on and on past "
                        "the end of one line");
  }

  Parsed Parse(std::vector<std::string> args) {
    // The first argument is the program's name by convention, so the test cases list only what
    // follows it.
    args.insert(args.begin(), "hushrun-demo");
    std::vector<const char*> argv;
    // The pointers lead into the strings of args, so they are gathered only after the insert
    // above, which can move those strings.
    for (const auto& a : args) argv.push_back(a.c_str());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Parsed parsed;
    parsed.done = line.Parse(static_cast<int>(argv.size()), argv.data());
    // Both captures end before the caller checks anything, so the test's own failure messages are
    // not swallowed.
    parsed.err = ::testing::internal::GetCapturedStderr();
    parsed.out = ::testing::internal::GetCapturedStdout();
    return parsed;
  }

  cli::CommandLine line;
  bool headless = false;
  int frames = 0;
  std::uint64_t seed = 0;
  std::string out;
  std::string bot;
  bool icons = false;
};

TEST_F(CommandLineTest, HelpListsEachOptionWithItsArgumentAndMeaningLikeAGnuProgram) {
  const Parsed help = Parse({"--help"});
  // An empty result also differs from 0, so this proves both that the program should stop and that
  // it stops with success.
  ASSERT_EQ(help.done, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out,
            "Usage: hushrun-demo [OPTION]...\n"
            "Shows the command line.\n"
            "\n"
            "      --headless          run without a window\n"
            "      --frames N          run N frames, then exit\n"
            "      --seed N            seed the random source\n"
            "      --bot BOT           let BOT play\n"
            "      --out DIR           write into DIR\n"
            "      --render-skin-icons\n"
            "                          a name too long for its column, and a meaning that\n"
            "                            goes on and on past the end of one line\n"
            "  -h, --help              show this help and exit\n"
            "      --version           show the version and exit\n");
}

TEST_F(CommandLineTest, VersionNamesTheProgram) {
  const Parsed version = Parse({"--version"});
  EXPECT_EQ(version.done, 0);
  EXPECT_EQ(version.out, "hushrun-demo 1.2\n");
}

TEST_F(CommandLineTest, GoodArgumentsLeaveTheProgramToGoOn) {
  // The seed is 2^64 - 1, the largest value allowed, which shows that the upper bound is included
  // and survives parsing without loss.
  const Parsed parsed = Parse({"--headless", "--frames", "12", "--seed", "18446744073709551615"});
  EXPECT_EQ(parsed.done, std::nullopt) << parsed.err;
  EXPECT_EQ(parsed.err, "");
  EXPECT_TRUE(headless);
  EXPECT_EQ(frames, 12);
  EXPECT_EQ(seed, std::numeric_limits<std::uint64_t>::max());
}

struct MistakeCase {
  std::vector<std::string> args;
  std::string told;  // the first line, after the program's name
};

// Joins the demo program with one mistake from the list below, so each mistake runs as a test of
// its own on fresh options.
class CommandLineMistakeTest : public CommandLineTest,
                               public ::testing::WithParamInterface<MistakeCase> {};

// One line that names the program and the mistake, a pointer at --help, exit code 2, and none
// of the parser's own wording or exit codes.
TEST_P(CommandLineMistakeTest, IsOneLineNamingTheMistakeAndExitsTwo) {
  const Parsed parsed = Parse(GetParam().args);
  EXPECT_EQ(parsed.done, cli::CommandLine::kUsageExit);
  EXPECT_EQ(parsed.out, "");
  EXPECT_EQ(parsed.err, "hushrun-demo: " + GetParam().told +
                            "\nTry 'hushrun-demo --help' for more information.\n");
}

// The cases sit at the edges of the rules: 1001 is one past the limit for frames, and
// 18446744073709551616 is one past the limit for the seed. In '--no-such=1' only the name is
// reported, without its value, and the valid option before it does not hide the mistake. '-3' must
// be taken as the value of --frames and not as an unknown option.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, CommandLineMistakeTest,
    ::testing::Values(
        MistakeCase{{"--pools", "x"}, "unrecognized option '--pools'"},
        MistakeCase{{"--frames", "3", "--no-such=1"}, "unrecognized option '--no-such'"},
        MistakeCase{{"stray"}, "unexpected argument 'stray'"},
        MistakeCase{{"--frames", "many"}, "--frames: 'many' is not a whole number from 0 to 1000"},
        MistakeCase{{"--frames", "-3"}, "--frames: '-3' is not a whole number from 0 to 1000"},
        MistakeCase{{"--frames", "1001"}, "--frames: '1001' is not a whole number from 0 to 1000"},
        // An unsigned parse would take this as 2^64 - 1.
        MistakeCase{{"--seed", "-1"},
                    "--seed: '-1' is not a whole number from 0 to 18446744073709551615"},
        MistakeCase{{"--seed", "18446744073709551616"},
                    "--seed: '18446744073709551616' is not a whole number from 0 to "
                    "18446744073709551615"},
        MistakeCase{{"--bot", "clever"}, "--bot: 'clever' is not one of perfect, idle"},
        MistakeCase{{"--frames"}, "option '--frames' requires an argument"}));

TEST_F(CommandLineTest, AMistakeFoundAfterParsingReadsTheSame) {
  ::testing::internal::CaptureStderr();
  // For rules checked only once parsing is over: the call prints the message in the same form and
  // returns the exit code, so a program can pass it straight on.
  EXPECT_EQ(line.UsageError("--out DIR is required"), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "hushrun-demo: --out DIR is required\nTry 'hushrun-demo --help' for more "
            "information.\n");
}

}  // namespace
}  // namespace cli_test
