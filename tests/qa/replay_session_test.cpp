// SPDX-License-Identifier: MIT
// Recording a session and playing it back, with a stand-in whose answers the replay must give.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/render/Screen.h"
#include "platform/sdk/SdkAnswers.h"
#include "platform/storage/ContentHash.h"
#include "platform/storage/Preferences.h"
#include "qa/QaTestSupport.h"
#include "qa/ScriptPointer.h"
#include "qa/replay/ReplayFile.h"
#include "qa/replay/ReplayPlayer.h"
#include "qa/replay/ReplayRecorder.h"

namespace qa_test {
namespace {

using ::testing::HasSubstr;

// A device query the way an SDK stand-in makes one: through the answers hook, at a frame of its
// own, telling the game (here: the log, so the trace) what it got.
class DeviceProbe final : public hr::Behaviour<DeviceProbe> {
 public:
  // What this device would answer by itself; during a replay the hook may return the recorded
  // answer instead.
  std::string live;
  std::int64_t askAt = 3;

  void OnFrame() override {
    // The frame count equals askAt in one frame only, so the probe asks once.
    if (hr::Time::frameCount() == askAt)
      hr::Debug::Log("notch: " + hr::SdkAnswers::Pass("notch", live));
  }
};

class ReplaySessionTest : public QaSessionTest {
 protected:
  // The hook set in Record() captures this fixture and appends to startup_, so it must be gone
  // before the members are, even when a test ends early.
  ~ReplaySessionTest() override { hr::SdkAnswers::Stop(); }

  app::GameSession& StartWithProbe(std::string live, std::int64_t askAt) {
    // The same 5 that Header() writes as the seed; the two must stay equal for the replay to
    // match.
    app::GameSession& game = Start(5);
    auto& probe = game.engine().CreateSceneObject("Probe").Add<DeviceProbe>();
    probe.live = std::move(live);
    probe.askAt = askAt;
    return game;
  }
  ReplayFile::Header Header() const {
    // Called once the session exists, so the preferences are those it began with and startup_
    // already holds the answers given while it was made.
    return {std::string(ReplayFile::GameVersion()),
            hr::ContentHash::Of(QaResources()).hash.value_or(0),
            5,
            {hr::Screen::width(), hr::Screen::height()},
            hr::Preferences::Store().Entries(),
            startup_};
  }

  // Eight frames with a click on the start button in the second, recorded.
  std::string Record(std::string& trace) {
    // Set before the session is created, or the answers given during its start would be missed.
    hr::SdkAnswers::Record([this](const hr::SdkAnswers::Answer& a) { startup_.push_back(a); });
    app::GameSession& game = StartWithProbe("1_0,0,1080,80", 3);
    std::ostringstream file, traced, err;
    {
      // The inner scope ends the recorder first and then the trace it refers to, before either
      // text is read.
      Trace events(game, &traced);
      ReplayRecorder recorder(events, file, err, "test.replay", Header());
      for (int frame = 1; frame <= 8; ++frame) {
        if (frame == 2) ScriptPointer::ClickCentre(game.Find("startGameBtn"), "startGameBtn");
        // Frame 4 takes 0.2 seconds instead of the fixed step, so a replay that ignored the
        // recorded frame times would not write the same trace.
        game.Tick(frame == 4 ? 0.2f : hr::Time::kFixedStep);
        // The trace closes its frame before the recorder does; the third test keeps the same
        // order.
        events.EndFrame();
        recorder.EndFrame();
      }
      recorder.Finish();
    }
    EXPECT_EQ(err.str(), "");
    trace = traced.str();
    return file.str();
  }

  struct Played {
    int code = 0;
    std::string trace, err;
  };
  Played Replay(const std::string& recording, std::string live, std::int64_t askAt) {
    const ReplayFile::Loaded loaded = ReplayFile::Parse(recording, "test.replay");
    EXPECT_TRUE(loaded) << loaded.error;
    // Both calls come before the session is created, because the game may already ask while it
    // starts, and those answers are the ones in the header.
    hr::SdkAnswers::Replay();
    hr::SdkAnswers::Give(loaded.replay->header.answers);
    app::GameSession& game = StartWithProbe(std::move(live), askAt);
    std::ostringstream traced, err;
    Played played;
    {
      Trace events(game, &traced);
      played.code = ReplayPlayer(game, events, err, "test.replay").Play(*loaded.replay);
    }
    played.trace = traced.str();
    played.err = err.str();
    return played;
  }

  std::vector<hr::SdkAnswers::Answer> startup_;  // given while the recorded session was made
};

TEST_F(ReplaySessionTest, TheReplayGivesTheRecordedAnswersAndWritesTheSameTrace) {
  std::string trace;
  const std::string recording = Record(trace);
  EXPECT_THAT(recording,
              HasSubstr(R"("f":3,"dt":0.01666666753590107,"sdk":[["notch","1_0,0,1080,80"]])"));
  // The float 0.2f widened to a double, digit for digit, so reading it back gives the same float.
  EXPECT_THAT(recording, HasSubstr(R"("f":4,"dt":0.20000000298023224)"));
  // Shows that the click in frame 2 did start the game, so the comparison below covers more than
  // an idle start screen.
  EXPECT_THAT(trace, HasSubstr(R"("event":"start")"));

  // This device has no notch; the replay still answers as the recorded one did.
  const Played played = Replay(recording, "0", 3);
  EXPECT_EQ(played.code, ReplayPlayer::kSame) << played.err;
  EXPECT_EQ(played.trace, trace);
  EXPECT_THAT(played.trace, HasSubstr("notch: 1_0,0,1080,80"));
}

TEST_F(ReplaySessionTest, AReplayThatGoesAnotherWayNamesTheFrame) {
  std::string trace;
  const std::string recording = Record(trace);
  // The probe now asks in frame 5, while the recording has its answer in frame 3, so the replay
  // parts there with an answer nobody asked for.
  const Played asksLater = Replay(recording, "0", 5);
  EXPECT_EQ(asksLater.code, ReplayPlayer::kDiverged);
  EXPECT_EQ(asksLater.err,
            "hushrun: test.replay: frame 3: the replay went another way: the recording answers "
            "\"notch\" with \"1_0,0,1080,80\", which the game did not ask for\n")
      << "one line, for the first frame that parted only";
}

TEST_F(ReplaySessionTest, WhatAReplayCannotCarryStopsTheRecordingNotTheGame) {
  app::GameSession& game = Start(5);
  std::ostringstream file, err;
  Trace events(game, nullptr);
  ReplayRecorder recorder(events, file, err, "test.replay", Header());
  for (int frame = 1; frame <= 3; ++frame) {
    // Counting up to and including the limit queues 65 clicks, one more than the 64 a frame may
    // hold.
    if (frame == 2)
      for (std::size_t i = 0; i <= ReplayFile::kMaxEventsPerFrame; ++i)
        hr::Input::QueueClick({1, 1});
    game.Tick();
    events.EndFrame();
    recorder.EndFrame();
  }
  recorder.Finish();
  // The whole text is compared, so neither frame 3 nor Finish() may add a second message after the
  // recording has stopped.
  EXPECT_EQ(err.str(),
            "hushrun: test.replay: frame 2 holds 0 keys and 65 clicks in one frame, more than a "
            "replay can carry; the game goes on without recording\n");
  EXPECT_EQ(hr::Time::frameCount(), 3);
  const ReplayFile::Loaded loaded = ReplayFile::Parse(file.str(), "test.replay");
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_TRUE(loaded.replay->complete) << "the frames before are closed, and replay as they were";
  // Only frame 1 is kept: frame 2 is dropped whole, not cut down to its first 64 clicks.
  EXPECT_EQ(loaded.replay->frames.size(), 1u);

  ReplayFile::Header unsaveable = Header();
  // JSON has no number for NaN, so this preference could not be read back.
  unsaveable.prefs.push_back({"Volume", std::numeric_limits<float>::quiet_NaN()});
  std::ostringstream none, why;
  // The constructor itself refuses, and the stream stays empty: not even a header line is written.
  ReplayRecorder refused(events, none, why, "test.replay", unsaveable);
  EXPECT_THAT(why.str(), HasSubstr("cannot record a session with the preference \"Volume\""));
  EXPECT_EQ(none.str(), "");
}

}  // namespace
}  // namespace qa_test
