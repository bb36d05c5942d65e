// SPDX-License-Identifier: MIT
#include "qa/replay/ReplayPlayer.h"

#include <ostream>
#include <utility>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/render/Screen.h"
#include "platform/sdk/SdkAnswers.h"
#include "qa/SessionView.h"
#include "qa/Trace.h"
#include "qa/replay/ReplayFile.h"

// Feeds recorded frames to a live session and watches for the first difference. Play queues a
// frame's screen size, input and SDK answers, ticks the session, closes the trace's frame and then
// has Check compare the outcome. Check also collects the SDK mismatches and sets the flag that
// decides Play's result. A difference does not stop playback.
ReplayPlayer::ReplayPlayer(SessionView& session, Trace& trace, std::ostream& err, std::string name)
    : session_(session), trace_(trace), err_(err), name_(std::move(name)), fingerprint_(trace) {}

int ReplayPlayer::Play(const ReplayFile& replay, std::int64_t frames) {
  hr::Screen::SetSize(replay.header.screen.x, replay.header.screen.y);
  Check(0, true);
  std::int64_t number = 0;
  for (const ReplayFrame& frame : replay.frames) {
    // Tested before counting, so a limit of 3 plays frames 1 to 3; zero or less plays them all.
    if (frames > 0 && number >= frames) break;
    ++number;
    // As the window does it: a new size before the frame's input, the input queued for it.
    if (frame.screen) hr::Screen::SetSize(frame.screen->x, frame.screen->y);
    for (const hr::KeyCode key : frame.keys) hr::Input::QueueKeyDown(key);
    for (const glm::vec2 click : frame.clicks) hr::Input::QueueClick(click);
    hr::SdkAnswers::Give(frame.answers);
    session_.Tick(frame.dt);
    trace_.EndFrame();
    // A frame recorded without a fingerprint differs from one that yields one here.
    Check(number, fingerprint_.TakeFrame() == frame.trace);
  }
  err_.flush();
  return diverged_ ? kDiverged : kSame;
}

// Only the first parting is told: after it, everything differs.
void ReplayPlayer::Check(std::int64_t frame, bool sameTrace) {
  // Settled on each call, even once diverged, so it stays ahead of the early return.
  std::vector<std::string> mismatches = hr::SdkAnswers::Settle();
  if (diverged_ || (sameTrace && mismatches.empty())) return;
  diverged_ = true;
  const std::string when =
      frame == 0 ? std::string("while the session was made") : fmt::format("frame {}", frame);
  const std::string what =
      mismatches.empty() ? "its events differ from the recording's" : mismatches.front();
  err_ << fmt::format("hushrun: {}: {}: the replay went another way: {}\n", name_, when, what);
}
