// SPDX-License-Identifier: MIT
#include "qa/BotPlaythrough.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include <fmt/format.h>

#include "common/UserDataPrefs.h"
#include "gameplay/RunSignals.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Button.h"
#include "qa/ScriptPointer.h"
#include "qa/SessionView.h"
#include "ui/InGameUIController.h"
#include "ui/OpenBoxUIController.h"

using Tandel::Client::Game::Common::UserDataPrefs;

namespace {

// Drives a game session one fixed step at a time through whole levels and writes a result line for
// each. PlayOne clicks the start button, lets the bot player press mode buttons until the run
// ends, then works through the result screens until the start button is back. Clicks are placed
// before a frame and take effect in it, so each loop decides first and calls Frame last. The run's
// start time, outcome and coins arrive through the RunSignals callbacks during a frame, and the
// loops read them afterwards.
constexpr const char* kStartButton = "startGameBtn";

// Rounds to the nearest frame: the division may land a hair below a whole number, and truncating
// would then lose a frame.
std::int64_t FramesOf(double seconds) {
  return std::llround(seconds / hr::Time::kFixedStep);
}

bool Shown(const hr::Ref<hr::SceneObject>& node) {
  const hr::SceneObject* object = node.get();
  return object && object->isShown();
}

// Indexed by the value of Screen, so the names must stay in the enum's order: Chest is 3 and gives
// "chest". The index is not range-checked.
const char* ScreenName(int screen) {
  static constexpr const char* kNames[] = {"", "win", "unlock", "chest", "fail"};
  return kNames[screen];
}

}  // namespace

std::optional<BotReward> BotRewardFromName(std::string_view name) {
  if (name == "plain") return BotReward::Plain;
  if (name == "ads") return BotReward::Ads;
  return std::nullopt;
}

BotPlaythrough::BotPlaythrough(SessionView& session, Trace& trace, std::ostream& out,
                               std::ostream& err, BotPlayer player, BotReward reward)
    : session_(session),
      trace_(trace),
      out_(out),
      err_(err),
      player_(std::move(player)),
      reward_(reward) {
  started_ = RunSignals::runStarted.Connect([this] { startedAt_ = hr::Time::time(); });
  // The screens take the run's coins as the run ends: a coin the rival picks up later in that
  // frame counts for nobody.
  ended_ = RunSignals::runEnded.Connect([this](bool won) {
    won_ = won;
    coinsAtEnd_ = session_.level().TempGem;
  });
}

int BotPlaythrough::Play(int levels) {
  for (int i = 0; i < levels; ++i) {
    const std::optional<Played> played = PlayOne();
    if (!played) return kBroken;
    // Flushed line by line: whoever reads it learns of each level as soon as it is over, and
    // a killed run still shows every level it finished.
    out_ << Line(*played) << '\n' << std::flush;
  }
  out_.flush();
  return kPlayed;
}

std::optional<BotPlaythrough::Played> BotPlaythrough::PlayOne() {
  // Runs the extra first frame once for this object, however PlayOne calls are spread over Play
  // and other callers.
  if (!std::exchange(firstFrameRun_, true)) Frame();
  Played played;
  if (!StartRun(played)) return std::nullopt;
  const double clickedAt = hr::Time::time();
  Run(played);
  // A run that never started brings up no result screens to go through, but its level is still
  // reported. The text must match the note set in Run exactly.
  if (played.note != "the run did not start" && !ThroughResults(played)) return std::nullopt;
  played.totalSeconds = Trace::Rounded(hr::Time::time() - clickedAt);
  return played;
}

void BotPlaythrough::Frame() {
  session_.Tick(hr::Time::kFixedStep);
  trace_.EndFrame();
}

bool BotPlaythrough::StartRun(Played& played) {
  const TestControl& level = session_.level();
  played.level = level.NowLevel();
  played.recipe = level.ConfigIndex();
  player_.Reset();
  // Cleared before the click's frame runs, because the run can start, and even end, within that
  // frame; clearing afterwards would wipe out its result.
  won_.reset();
  coinsAtEnd_.reset();
  const std::string why = ScriptPointer::ClickCentre(session_.Find(kStartButton), kStartButton);
  if (!why.empty()) {
    err_ << fmt::format("hushrun: bot: cannot start level {}: {}\n", played.level, why);
    return false;
  }
  Frame();
  return true;
}

void BotPlaythrough::Run(Played& played) {
  TestControl& level = session_.level();
  SimpleRunnerControl& runner = session_.runner();
  // The start click has already been dispatched by StartRun's frame. A run that also ended in that
  // frame has IsRun false but won_ set, and counts as started.
  if (!runner.IsRun && !won_) played.note = "the run did not start";
  // Counted in frames, not game time: a paused game (time scale 0) must still time out.
  const std::int64_t timeoutFrames = FramesOf(kLevelTimeout);
  for (std::int64_t frame = 0; played.note.empty() && !won_; ++frame) {
    if (frame >= timeoutFrames) {
      played.note = fmt::format("timed out after {:.0f} s", kLevelTimeout);
      // Ends the run as the rival's arrival would, so that the fail screen leads on.
      runner.Fail();
      Frame();
      break;
    }
    // Decide plans for the frame that follows, so the click has to be placed before Frame. If no
    // button serves the mode, nothing is pressed and the bot player asks again after its retry
    // delay.
    if (const auto mode = player_.Decide(runner, hr::Time::time(), hr::Time::kFixedStep))
      if (const hr::Button* button = level.ButtonFor(*mode))
        ScriptPointer::ClickCentre(&button->sceneObject(), button->sceneObject().name());
    Frame();
  }
  // Without an end signal the level counts as lost with 0 seconds, and the coins are those the
  // level holds now.
  played.won = won_.value_or(false);
  // The loop stops on the frame the run ended in, so that frame's time is the end.
  played.seconds = won_ ? Trace::Rounded(hr::Time::time() - startedAt_) : 0.0;
  played.coins = coinsAtEnd_.value_or(level.TempGem);
}

bool BotPlaythrough::ThroughResults(Played& played) {
  const int walletBefore = UserDataPrefs::Coin();
  Screen last = Screen::None;
  adAskedAt_.reset();
  gaveUpNoted_ = false;
  for (std::int64_t frame = 0; frame < FramesOf(kResultsTimeout); ++frame) {
    const Screen now = Showing();
    // A change of screen starts the advertisement state afresh, so each screen gets its own
    // patience and its own note.
    if (now != last) {
      last = now;
      adAskedAt_.reset();
      gaveUpNoted_ = false;
      if (now != Screen::None) played.screens.emplace_back(ScreenName(static_cast<int>(now)));
    }
    // A screen must have been seen first: right after the run ends none shows yet, and that gap
    // must not pass for the way home.
    if (now == Screen::None && !played.screens.empty() && ActiveNamed(kStartButton)) {
      played.paid = UserDataPrefs::Coin() - walletBefore;
      return true;
    }
    if (now != Screen::None) ActOn(now, played);
    Frame();
  }
  err_ << fmt::format(
      "hushrun: bot: level {}: the result screens did not lead on within {:.0f} s\n", played.level,
      kResultsTimeout);
  return false;
}

// The order of the tests decides when several nodes are shown at once: with both the win and the
// chest node shown, the answer is Chest.
BotPlaythrough::Screen BotPlaythrough::Showing() const {
  const InGameUIController* results = session_.results();
  if (!results) return Screen::None;
  if (Shown(results->openBoxNode)) return Screen::Chest;
  if (Shown(results->unlockNewItemNode)) return Screen::Unlock;
  if (Shown(results->winNode)) return Screen::Win;
  if (Shown(results->failNode)) return Screen::Fail;
  return Screen::None;
}

// Called on every frame a screen shows, so a button that is not there yet simply makes Click
// return false, and the next frame tries again.
void BotPlaythrough::ActOn(Screen screen, Played& played) {
  // One advertisement per screen; one that has not paid in time is given up on.
  const bool wantsAd = reward_ == BotReward::Ads && !GaveUpOnAd(played, screen);
  switch (screen) {
    case Screen::Win:
      if (wantsAd)
        AskForAd("adsGetBtn");
      else
        Click("nomalGetBtn");
      break;
    case Screen::Unlock:
      if (wantsAd)
        AskForAd("unlockAdsBtn");
      else
        Click("loseUnlockBtn");  // shows 2 s after the screen
      break;
    case Screen::Fail:
      if (wantsAd)
        AskForAd("failSkipBtn");
      else
        Click("backSkipBtn");  // shows 2 s after the screen
      break;
    case Screen::Chest:
      ActOnChest(played);
      break;
    case Screen::None:
      break;
  }
}

// Takes one step per frame, in order of precedence: leave if the room offers it, answer the offer
// of more keys, otherwise spend a key on a box.
void BotPlaythrough::ActOnChest(Played& played) {
  if (Click("continueBtn")) return;
  if (ActiveNamed("cancelGetKeyBtn")) {
    if (reward_ == BotReward::Ads && !GaveUpOnAd(played, Screen::Chest)) {
      AskForAd("adsGetKeyBtn");
      return;
    }
    Click("cancelGetKeyBtn");
    return;
  }
  // Keys given for an advertisement bring the room back to tapping; the next ad is a new one.
  adAskedAt_.reset();
  const OpenBoxUIController* room = session_.chest();
  if (!room || room->nowKeyCount <= 0) return;
  const auto& opened = room->OpenBoxIndex();
  // Taps the first unopened box that accepts a click, one per frame: with boxes 0 and 2 opened, it
  // tries "boxImage1" first.
  for (int box = 0; box < OpenBoxUIController::kBoxCount; ++box)
    if (std::find(opened.begin(), opened.end(), box) == opened.end())
      if (Click("boxImage" + std::to_string(box))) return;
}

// Suppose the first press comes at 10.0 s and is dropped: the bot presses again from 11.0 s on,
// but patience still counts from 10.0 and ends at 30.0. Once the network's count of shows differs
// from the one stored at the first press, it stops pressing.
void BotPlaythrough::AskForAd(std::string_view button) {
  const hr::AdNetwork* network = hr::AdNetwork::Find();
  const int shows = network ? network->stats().shows : 0;
  const double now = hr::Time::time();
  if (!adAskedAt_) {
    // The patience clock starts only with a press that landed; until then GaveUpOnAd answers
    // false.
    if (!Click(button)) return;
    adAskedAt_ = adPressedAt_ = now;
    showsWhenAsked_ = shows;
    return;
  }
  // Once a video has shown for this screen, its closing decides; the bot does not ask again.
  const bool covered = network && network->IsShowingFullScreen();
  if (covered || shows != showsWhenAsked_ || now - adPressedAt_ < kAdPressAgain) return;
  if (Click(button)) adPressedAt_ = now;
}

bool BotPlaythrough::GaveUpOnAd(Played& played, Screen screen) {
  if (!adAskedAt_ || hr::Time::time() - *adAskedAt_ < kAdPatience) return false;
  // This is asked on every frame, and twice per frame on the chest screen, so the flag keeps the
  // note to one per screen.
  if (!std::exchange(gaveUpNoted_, true)) {
    const std::string what = fmt::format("gave up on the advertisement of the {} screen",
                                         ScreenName(static_cast<int>(screen)));
    // Joins a note already there, as in "timed out after 300 s; gave up on the advertisement of
    // the fail screen".
    played.note += (played.note.empty() ? "" : "; ") + what;
  }
  return true;
}

bool BotPlaythrough::Click(std::string_view name) {
  const std::string key(name);
  hr::SceneObject* object = session_.Find(key);
  if (!object || !object->isShown()) return false;
  return ScriptPointer::ClickCentre(object, key).empty();
}

bool BotPlaythrough::ActiveNamed(std::string_view name) const {
  const hr::SceneObject* object = session_.Find(name);
  return object && object->isShown();
}

std::string BotPlaythrough::Line(const Played& played) const {
  std::string line =
      fmt::format("level={} recipe={} result={} seconds={:.3f} coins={}", played.level,
                  played.recipe, played.won ? "won" : "lost", played.seconds, played.coins);
  if (!played.screens.empty()) {
    std::string screens;
    for (const std::string& screen : played.screens)
      screens += (screens.empty() ? "" : ",") + screen;
    // Wallet and progress are read from the saved data now, not from the played level, so the line
    // must be built before the next level changes them.
    line += fmt::format(" screens={} paid={} wallet={} progress={}", screens, played.paid,
                        UserDataPrefs::Coin(), UserDataPrefs::GetNowUnlockProgress());
  }
  if (!played.note.empty()) line += fmt::format(" note=\"{}\"", played.note);
  return line;
}
