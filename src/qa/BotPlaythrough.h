// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Signal.h"
#include "qa/BotPlayer.h"
#include "qa/Trace.h"

class SessionView;
namespace hr {
class SceneObject;
}  // namespace hr

// How the bot takes what the result screens offer: the plain reward and the way back, or the
// advertisement buttons (tripled coins, the completed skin, more keys, skipping a lost level).
enum class BotReward { Plain, Ads };

std::optional<BotReward> BotRewardFromName(std::string_view name);

// Plays levels with a bot and prints one line per level:
//   level=1 recipe=1 result=won seconds=21.350 coins=2 screens=win paid=2 wallet=2 progress=20
// with a note="..." when the level timed out or its run did not start. After each run the bot
// goes through the result screens as a player would, pressing their real buttons, until the
// home screen offers the next level.
class BotPlaythrough final {
 public:
  static constexpr double kLevelTimeout = 300.0;    // seconds of frames that one run may take
  static constexpr double kResultsTimeout = 120.0;  // seconds from a run's end to the next level
  // An advertisement that has not paid this long after its button was pressed is given up on;
  // the bot then takes the plain way.
  static constexpr double kAdPatience = 20.0;  // seconds
  // A press that found no loaded video was dropped (the next one was still loading, as right
  // after another video): the bot presses again this often until a video shows.
  static constexpr double kAdPressAgain = 1.0;  // seconds
  static constexpr int kPlayed = 0;
  static constexpr int kBroken = 2;  // the scene offers no way to start a run, or to go on

  // One level as played, for callers that gather figures (the balance report).
  struct Played {
    int level = 0;
    int recipe = -1;
    bool won = false;
    double seconds = 0.0;       // from the start click to the end of the run
    double totalSeconds = 0.0;  // from the start click to the next level's start screen
    int coins = 0;              // the run's coins, as the result screens took them
    int paid = 0;               // coins the result screens paid
    std::vector<std::string> screens;
    std::string note;
  };

  BotPlaythrough(SessionView& session, Trace& trace, std::ostream& out, std::ostream& err,
                 BotPlayer player, BotReward reward = BotReward::Plain);

  int Play(int levels);
  // Plays one level from its start screen through its result screens; nullopt (with the reason
  // on the error stream) when it could not be started or the screens did not lead on. The first
  // call runs the first frame, in which the level controller resets the first level.
  std::optional<Played> PlayOne();

 private:
  enum class Screen { None, Win, Unlock, Chest, Fail };

  void Frame();
  bool StartRun(Played& played);
  void Run(Played& played);
  bool ThroughResults(Played& played);
  Screen Showing() const;
  // One step on the screen that shows: a click, or nothing while it waits.
  void ActOn(Screen screen, Played& played);
  void ActOnChest(Played& played);
  // Presses a screen's advertisement button, and again while no video has come of it.
  void AskForAd(std::string_view button);
  // The advertisement asked for here has not paid in time: the plain way is taken, and noted.
  bool GaveUpOnAd(Played& played, Screen screen);
  // Clicks an active UI object by name for the next frame; false if it is not there.
  bool Click(std::string_view name);
  bool ActiveNamed(std::string_view name) const;
  std::string Line(const Played& played) const;

  SessionView& session_;
  Trace& trace_;
  std::ostream& out_;
  std::ostream& err_;
  BotPlayer player_;
  BotReward reward_;
  bool firstFrameRun_ = false;
  // The current run: when it started, and whether it was won once it has ended.
  double startedAt_ = 0.0;
  std::optional<bool> won_;
  // The run's coins when it handed over to the result screens.
  std::optional<int> coinsAtEnd_;
  // The advertisement asked for on the screen that shows: when first and last pressed, and
  // the network's count of shown ads then.
  std::optional<double> adAskedAt_;
  double adPressedAt_ = 0.0;
  int showsWhenAsked_ = 0;
  bool gaveUpNoted_ = false;
  hr::Connection started_;
  hr::Connection ended_;
};
