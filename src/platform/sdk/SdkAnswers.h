// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

// The answers the SDK stand-ins give the game, so that a replay can give the same ones back.
// Whatever a stand-in tells the game that the seed, the save and the player's input do not
// decide (an ad's outcome, whether the device can vibrate, the notch a phone reports) passes
// through Pass() on the main thread, under a channel of the stand-in's own ("ads.rewarded").
// Recording, each answer goes to the sink with its frame. Replaying, the recorded answers of
// the frame are given back instead of the stand-ins' own, channel by channel in their order;
// whatever does not line up (an answer asked for that the recording lacks at that frame, or
// one it has that nobody asked for) is a mismatch: the replay has gone another way.
class SdkAnswers final {
 public:
  static constexpr std::size_t kMaxChannelLength = 64;
  static constexpr std::size_t kMaxAnswerLength = 4096;

  struct Answer {
    std::int64_t frame = 0;  // the frame it was given in; 0 while the session is being made
    std::string channel;
    std::string value;
    friend bool operator==(const Answer&, const Answer&) = default;
  };
  using Sink = std::function<void(const Answer&)>;

  SdkAnswers() = delete;

  // Main thread. The answer the game gets: `live`, the stand-in's own, unless a replay gives
  // the recorded one.
  static std::string Pass(std::string_view channel, std::string live);

  // From now on every answer is handed to `sink` as it is given.
  static void Record(Sink sink);
  // From now on answers come from the recording, as Give hands them over.
  static void Replay();
  // Back to live answers; nothing is recorded or given back.
  static void Stop();
  // Whether a session is being recorded: a stand-in whose answers depend on when its own thread
  // gets to them fixes them to the game's clock instead, so that a replay can meet them.
  static bool Recording();

  // Replaying: the recorded answers of the frame about to run (or of the making of the
  // session), in the order they were given. What the previous call gave and was not asked
  // for stays a mismatch until Settle.
  static void Give(std::vector<Answer> answers);
  // Replaying, after the frame: its mismatches, one line each; none when it went as recorded.
  static std::vector<std::string> Settle();

  // 1 to kMaxChannelLength characters of a-z, 0-9, '.', '_' and '-'.
  static bool ValidChannel(std::string_view channel);
};

}  // namespace hr
