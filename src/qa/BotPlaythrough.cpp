// SPDX-License-Identifier: MIT
#include "qa/BotPlaythrough.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include <fmt/format.h>

#include "app/GameSession.h"
#include "gameplay/RunSignals.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/ui/Button.h"
#include "qa/ScriptPointer.h"

namespace {

constexpr const char* kStartButton = "startGameBtn";

}  // namespace

BotPlaythrough::BotPlaythrough(app::GameSession& session, Trace& trace, std::ostream& out,
                               std::ostream& err, BotPlayer player)
    : session_(session), trace_(trace), out_(out), err_(err), player_(std::move(player)) {
  started_ = RunSignals::runStarted.Connect([this] { startedAt_ = hr::Time::time(); });
  ended_ = RunSignals::runEnded.Connect([this](bool won) { won_ = won; });
}

int BotPlaythrough::Play(int levels) {
  Frame();  // the level controller resets the first level on its first frame
  for (int i = 0; i < levels; ++i) {
    if (i > 0) {
      session_.level().ResetLevel();
      Frame();
    }
    if (!PlayLevel()) return kBroken;
  }
  out_.flush();
  return kPlayed;
}

void BotPlaythrough::Frame() {
  session_.Tick(hr::Time::kFixedStep);
  trace_.EndFrame();
}

bool BotPlaythrough::PlayLevel() {
  TestControl& level = session_.level();
  SimpleRunnerControl& runner = session_.runner();
  const int number = level.NowLevel();
  const int recipe = level.ConfigIndex();
  player_.Reset();
  won_.reset();
  const std::string why = ScriptPointer::ClickCentre(session_.Find(kStartButton), kStartButton);
  if (!why.empty()) {
    err_ << fmt::format("hushrun: bot: cannot start level {}: {}\n", number, why);
    return false;
  }
  Frame();
  std::string note;
  if (!runner.IsRun && !won_) note = "the run did not start";
  // Counted in frames, not game time: a paused game (time scale 0) must still time out.
  const auto timeoutFrames = std::llround(kLevelTimeout / hr::Time::kFixedStep);
  for (std::int64_t frame = 0; note.empty() && !won_; ++frame) {
    if (frame >= timeoutFrames) {
      note = fmt::format("timed out after {:.0f} s", kLevelTimeout);
      // Ends the run as the rival's arrival would, so that the next level can start.
      runner.Fail();
      Frame();
      break;
    }
    if (const auto mode = player_.Decide(runner, hr::Time::time(), hr::Time::kFixedStep))
      if (const hr::Button* button = level.ButtonFor(*mode))
        ScriptPointer::ClickCentre(&button->gameObject(), button->gameObject().name());
    Frame();
  }
  const bool won = won_.value_or(false);
  // The loop stops on the frame the run ended in, so that frame's time is the end.
  const double seconds = won_ ? Trace::Rounded(hr::Time::time() - startedAt_) : 0.0;
  std::string line = fmt::format("level={} recipe={} result={} seconds={:.3f} coins={}", number,
                                 recipe, won ? "won" : "lost", seconds, level.TempGem);
  if (!note.empty()) line += fmt::format(" note=\"{}\"", note);
  // Flushed line by line: whoever reads it learns of each level as soon as it is over, and a
  // killed run still shows every level it finished.
  out_ << line << '\n' << std::flush;
  return true;
}
