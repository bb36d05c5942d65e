// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Input.h"
#include "platform/sdk/SdkAnswers.h"
#include "platform/storage/ContentHash.h"
#include "platform/storage/PrefsStore.h"

// One frame of a recorded session: the frame time the engine used, the input that reached
// it and the answers the SDK stand-ins gave during it.
struct ReplayFrame {
  float dt = 0.0f;                   // seconds, as the engine clamped it
  std::optional<glm::ivec2> screen;  // the screen's size from this frame on, when it changed
  std::vector<hr::KeyCode> keys;     // in the order they arrived
  std::vector<glm::vec2> clicks;     // screen pixels, origin top left
  std::vector<hr::SdkAnswers::Answer> answers;
  // The fingerprint of the trace so far, on the frames that added to it.
  std::optional<std::uint64_t> trace;
};

// A recorded session as a file: JSON Lines, a header line, one line per frame and a closing
// line with the frame count and a checksum of the frame lines. A replay is input from
// outside: every field is checked, sizes are bounded, and a file that is damaged, of another
// format or game version, or not a replay at all is refused with one line naming the file
// (and the line) and what is wrong. A recording cut off by a game that stopped abruptly
// (no closing line, maybe half a last line) still replays what it holds.
class ReplayFile final {
 public:
  static constexpr int kFormat = 1;
  static constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
  static constexpr std::size_t kMaxLineBytes = 64u << 10;   // a frame's line
  static constexpr std::size_t kMaxHeaderBytes = 1u << 20;  // the header, with the save
  static constexpr std::int64_t kMaxFrames = 1 << 20;       // some 4.8 hours at 60 frames a second
  static constexpr std::size_t kMaxEventsPerFrame = 64;     // keys, clicks and answers, each
  static constexpr std::size_t kMaxPrefs = 4096;
  static constexpr std::size_t kMaxPrefKeyLength = 256;
  static constexpr int kMaxScreenSide = 16384;        // pixels
  static constexpr double kMaxClickCoordinate = 1e6;  // pixels

  struct Header {
    std::string game;                             // the version of the game that recorded it
    std::uint64_t content = 0;                    // ContentHash of the content it was recorded with
    std::uint64_t seed = 0;                       // of the engine's random source
    glm::ivec2 screen{0};                         // pixels, before the first frame
    std::vector<hr::PrefsStore::Entry> prefs;     // the save as the session began
    std::vector<hr::SdkAnswers::Answer> answers;  // given while the session was made
  };
  struct Loaded;

  // The version this game writes and replays.
  static std::string_view GameVersion();

  // The lines of a file, each ending in '\n'. The closing line's checksum is FrameSum over
  // the frame lines as written.
  static std::string HeaderLine(const Header& header);
  static std::string FrameLine(std::int64_t number, const ReplayFrame& frame);
  static std::string EndLine(std::int64_t frames, std::uint64_t sum);
  static std::uint64_t FrameSum(std::uint64_t sum, std::string_view frameLine);
  static constexpr std::uint64_t kSumSeed = hr::ContentHash::kSeed;

  // Why the file could not carry this (a reader would refuse it), or empty when it can.
  static std::string Unrecordable(const Header& header);
  static std::string Unrecordable(const ReplayFrame& frame);

  static Loaded Read(const std::filesystem::path& file);
  // `name` is how messages name the file.
  static Loaded Parse(std::string_view text, const std::string& name);

  Header header;
  std::vector<ReplayFrame> frames;
  // The closing line was there; without it the session ended abruptly.
  bool complete = false;
};

struct ReplayFile::Loaded {
  std::optional<ReplayFile> replay;
  std::string error;   // "FILE: what" or "FILE:LINE: what" when refused
  std::string notice;  // what the player should know about a replay that is played anyway
  explicit operator bool() const { return replay.has_value(); }
};
