// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/sdk/SdkAnswers.h"
#include "qa/replay/ReplayFile.h"
#include "qa/replay/TraceFingerprint.h"

class Trace;

// Writes a session down as it is played: the header at once, then after every frame the
// frame time the engine used, the input the frame saw, the SDK answers given during it and
// the trace's fingerprint, and a closing line when the session ends. Each frame's line is
// written out at once, so a game that dies mid-session leaves its recording up to the last
// frame it finished. When the file cannot take more (it fails, or holds the most frames a
// replay may) the recording stops with one notice and the game goes on.
class ReplayRecorder final {
 public:
  // `name` is how notices name the file. Takes the SDK answers from here on.
  ReplayRecorder(Trace& trace, std::ostream& out, std::ostream& err, std::string name,
                 const ReplayFile::Header& header);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // After every frame, once the trace's own end of the frame is done.
  void EndFrame();
  // After the last frame: the closing line. Nothing is written after it.
  void Finish();
  bool stopped() const { return stopped_; }
  std::int64_t frames() const { return frames_; }

 private:
  void Write(const std::string& line);
  void Stop(const std::string& why);

  std::ostream& out_;
  std::ostream& err_;
  std::string name_;
  TraceFingerprint fingerprint_;
  std::shared_ptr<std::vector<hr::SdkAnswers::Answer>> answers_;
  glm::ivec2 screen_{0};
  std::int64_t frames_ = 0;
  std::uint64_t sum_ = ReplayFile::kSumSeed;
  bool stopped_ = false;
};
