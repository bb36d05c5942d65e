// SPDX-License-Identifier: MIT
#include "qa/BotRunner.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include <fmt/format.h>

#include "app/GameSession.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/ui/Button.h"
#include "qa/ScriptPointer.h"

namespace {

constexpr const char* kStartButton = "startGameBtn";

}  // namespace

BotRunner::BotRunner(GameSession& session, Trace& trace, std::ostream& out, std::ostream& err,
                     BotPlayer player)
    : session_(session), trace_(trace), out_(out), err_(err), player_(std::move(player)) {
  trace_.Listen([this](const Trace::Event& event) {
    const std::string name = event.value("event", std::string());
    if (name == "pass" || name == "fail") ended_ = event;
  });
}

int BotRunner::Play(int levels) {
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

void BotRunner::Frame() {
  session_.Tick(hr::Time::kFixedStep);
  trace_.EndFrame();
}

bool BotRunner::PlayLevel() {
  TestControl& level = session_.level();
  SimpleRunnerControl& runner = session_.runner();
  const int number = level.NowLevel();
  const int recipe = level.ConfigIndex();
  player_.Reset();
  ended_.reset();
  const std::string why = ScriptPointer::ClickCentre(session_.Find(kStartButton), kStartButton);
  if (!why.empty()) {
    err_ << fmt::format("hushrun: bot: cannot start level {}: {}\n", number, why);
    return false;
  }
  Frame();
  std::string note;
  if (!runner.IsRun && !ended_) note = "the run did not start";
  // Counted in frames, not game time: a paused game (time scale 0) must still time out.
  const auto timeoutFrames = std::llround(kLevelTimeout / hr::Time::kFixedStep);
  for (std::int64_t frame = 0; note.empty() && !ended_; ++frame) {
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
  const bool won = ended_ && ended_->value("event", std::string()) == "pass";
  const double seconds = ended_ ? ended_->value("seconds", 0.0) : 0.0;
  std::string line = fmt::format("level={} recipe={} result={} seconds={:.3f} coins={}", number,
                                 recipe, won ? "won" : "lost", seconds, level.TempGem);
  if (!note.empty()) line += fmt::format(" note=\"{}\"", note);
  // Flushed line by line: whoever reads it learns of each level as soon as it is over, and a
  // killed run still shows every level it finished.
  out_ << line << '\n' << std::flush;
  return true;
}
