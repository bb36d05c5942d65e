// SPDX-License-Identifier: MIT
#include "platform/sdk/SdkAnswers.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

#include <fmt/format.h>

#include "platform/engine/Time.h"

namespace hr {
namespace {

enum class Mode { Live, Recording, Replaying };

struct AnswerState {
  std::mutex mutex;
  Mode mode = Mode::Live;
  SdkAnswers::Sink sink;
  std::deque<SdkAnswers::Answer> given;  // replaying: recorded, not yet asked for
  std::vector<std::string> mismatches;
};

AnswerState& State() {
  static AnswerState state;
  return state;
}

std::string Quoted(std::string_view value) {
  constexpr std::size_t kShown = 40;
  // Cuts by bytes: a value of 41 is shown as its first 40 and an ellipsis.
  if (value.size() <= kShown) return fmt::format("\"{}\"", value);
  return fmt::format("\"{}...\"", value.substr(0, kShown));
}

// Replaying: the recorded answer of that channel, if the frame's answers hold one.
std::string Recorded(AnswerState& s, std::string_view channel, std::string live) {
  // Taking the first match keeps the order within a channel but not between channels: with a=1,
  // b=2, a=3 queued, asking for b gives 2, and asking for a then gives 1. The caller holds the
  // mutex.
  const auto it = std::find_if(s.given.begin(), s.given.end(),
                               [&](const SdkAnswers::Answer& a) { return a.channel == channel; });
  if (it == s.given.end()) {
    s.mismatches.push_back(
        fmt::format("the game asked for \"{}\", which the recording does not "
                    "answer in this frame",
                    channel));
    // The game still gets a usable answer, so the replay runs on and Settle can report the
    // mismatch.
    return live;
  }
  std::string value = std::move(it->value);
  s.given.erase(it);
  return value;
}

}  // namespace

std::string SdkAnswers::Pass(std::string_view channel, std::string live) {
  AnswerState& s = State();
  std::unique_lock lock(s.mutex);
  switch (s.mode) {
    case Mode::Live:
      return live;
    case Mode::Replaying:
      return Recorded(s, channel, std::move(live));
    case Mode::Recording: {
      const Answer answer{Time::frameCount(), std::string(channel), live};
      // Copied under the lock, because Record, Replay or Stop may replace the sink once the lock
      // is released.
      const Sink sink = s.sink;
      lock.unlock();  // a sink may write a file; the stand-ins need not wait on it
      if (sink) sink(answer);
      return live;
    }
  }
  return live;
}

void SdkAnswers::Record(Sink sink) {
  AnswerState& s = State();
  std::lock_guard lock(s.mutex);
  s.mode = Mode::Recording;
  s.sink = std::move(sink);
  s.given.clear();
  s.mismatches.clear();
}

void SdkAnswers::Replay() {
  AnswerState& s = State();
  std::lock_guard lock(s.mutex);
  s.mode = Mode::Replaying;
  s.sink = nullptr;
  s.given.clear();
  s.mismatches.clear();
}

void SdkAnswers::Stop() {
  AnswerState& s = State();
  std::lock_guard lock(s.mutex);
  s.mode = Mode::Live;
  s.sink = nullptr;
  s.given.clear();
  s.mismatches.clear();
}

bool SdkAnswers::Recording() {
  AnswerState& s = State();
  std::lock_guard lock(s.mutex);
  return s.mode == Mode::Recording;
}

void SdkAnswers::Give(std::vector<Answer> answers) {
  AnswerState& s = State();
  std::lock_guard lock(s.mutex);
  // Appends, so answers left from an earlier call stay in front and are matched first until Settle
  // clears them.
  for (Answer& answer : answers) s.given.push_back(std::move(answer));
}

std::vector<std::string> SdkAnswers::Settle() {
  AnswerState& s = State();
  std::lock_guard lock(s.mutex);
  for (const Answer& left : s.given)
    s.mismatches.push_back(
        fmt::format("the recording answers \"{}\" with {}, which the game "
                    "did not ask for",
                    left.channel, Quoted(left.value)));
  // A leftover must not answer a question in a later frame.
  s.given.clear();
  // Hands the list over and leaves it empty, so each mismatch is reported once.
  return std::exchange(s.mismatches, {});
}

bool SdkAnswers::ValidChannel(std::string_view channel) {
  if (channel.empty() || channel.size() > kMaxChannelLength) return false;
  return std::all_of(channel.begin(), channel.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
  });
}

}  // namespace hr
