// SPDX-License-Identifier: MIT
#include "qa/replay/ReplayRecorder.h"

#include <ostream>
#include <utility>

#include <fmt/format.h>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/render/Screen.h"

// Gathers what each frame used and appends it to a stream as one replay line. SDK answers arrive
// through a callback into a shared list, which EndFrame empties into the current frame. A frame is
// checked and measured before it is written, and counted and summed only afterwards, so the
// closing line matches the lines before it. Once stopped_ is set, by a refused header, a failed
// write or Finish, nothing more is written.
ReplayRecorder::ReplayRecorder(Trace& trace, std::ostream& out, std::ostream& err, std::string name,
                               const ReplayFile::Header& header)
    : out_(out),
      err_(err),
      name_(std::move(name)),
      fingerprint_(trace),
      answers_(std::make_shared<std::vector<hr::SdkAnswers::Answer>>()),
      screen_(header.screen) {
  hr::SdkAnswers::Record(
      [answers = answers_](const hr::SdkAnswers::Answer& answer) { answers->push_back(answer); });
  if (const std::string why = ReplayFile::Unrecordable(header); !why.empty()) {
    stopped_ = true;
    err_ << fmt::format(
        "hushrun: {}: cannot record a session with {}; the game goes on "
        "without recording\n",
        name_, why);
    return;
  }
  Write(ReplayFile::HeaderLine(header));
}

// Only ends the SDK recording; without an earlier Finish the file has no closing line.
ReplayRecorder::~ReplayRecorder() {
  hr::SdkAnswers::Stop();
}

void ReplayRecorder::EndFrame() {
  if (stopped_) return;
  ReplayFrame frame;
  frame.dt = hr::Time::rawFrameTime();
  const glm::ivec2 screen{hr::Screen::width(), hr::Screen::height()};
  // Remembers the new size as well, so a size is written only on the frame where it changes.
  if (screen != screen_) frame.screen = screen_ = screen;
  frame.keys = hr::Input::KeysDown();
  frame.clicks = hr::Input::Clicks();
  frame.answers = std::exchange(*answers_, {});
  frame.trace = fingerprint_.TakeFrame();
  if (const std::string why = ReplayFile::Unrecordable(frame); !why.empty())
    return Stop(fmt::format("frame {} holds {}, more than a replay can carry", frames_ + 1, why));
  const std::string line = ReplayFile::FrameLine(frames_ + 1, frame);
  if (line.size() > ReplayFile::kMaxLineBytes)
    return Stop(fmt::format("frame {} holds more than a replay can carry", frames_ + 1));
  Write(line);
  // A failed write must not count as a frame.
  if (stopped_) return;
  ++frames_;
  sum_ = ReplayFile::FrameSum(sum_, line);
  if (frames_ >= ReplayFile::kMaxFrames)
    Stop(fmt::format("the recording stops at {} frames, the most a replay holds", frames_));
}

void ReplayRecorder::Finish() {
  if (stopped_) return;
  Write(ReplayFile::EndLine(frames_, sum_));
  stopped_ = true;
}

void ReplayRecorder::Write(const std::string& line) {
  if (stopped_) return;
  out_ << line;
  out_.flush();
  if (!out_) {
    stopped_ = true;  // no closing line: what was written replays as a cut-off recording
    err_ << fmt::format(
        "hushrun: {}: cannot write the recording any more; the game goes on "
        "without it\n",
        name_);
  }
}

// The frames so far are whole: close them, so the recording replays as a finished one.
void ReplayRecorder::Stop(const std::string& why) {
  // A refused frame was never counted: if frame 5 is too much, the closing line says 4.
  Finish();
  err_ << fmt::format("hushrun: {}: {}; the game goes on without recording\n", name_, why);
}
