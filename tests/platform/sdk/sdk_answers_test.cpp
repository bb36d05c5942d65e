// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/HeadlessHaptics.h"
#include "platform/sdk/NotchHelper.h"
#include "platform/sdk/SdkAnswers.h"

namespace hr {
namespace {

using Answer = SdkAnswers::Answer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SdkAnswersTest : public ::testing::Test {
 protected:
  ~SdkAnswersTest() override { SdkAnswers::Stop(); }
  Engine engine;  // the frame count the answers are noted with
};

TEST_F(SdkAnswersTest, LiveAnswersPassUntouched) {
  EXPECT_EQ(SdkAnswers::Pass("notch", "1_0,0,1080,80"), "1_0,0,1080,80");
  EXPECT_THAT(SdkAnswers::Settle(), IsEmpty());
}

TEST_F(SdkAnswersTest, ARecordingNotesEachAnswerWithItsFrame) {
  std::vector<Answer> noted;
  SdkAnswers::Record([&](const Answer& a) { noted.push_back(a); });
  EXPECT_EQ(SdkAnswers::Pass("haptics.supported", "0"), "0");  // while the session is made
  engine.RunFrames(2);
  EXPECT_EQ(SdkAnswers::Pass("ads.rewarded", "watch"), "watch");
  EXPECT_EQ(SdkAnswers::Pass("ads.rewarded", "close"), "close");
  EXPECT_THAT(noted,
              ElementsAre(Answer{0, "haptics.supported", "0"}, Answer{2, "ads.rewarded", "watch"},
                          Answer{2, "ads.rewarded", "close"}));
  SdkAnswers::Stop();
  SdkAnswers::Pass("ads.rewarded", "watch");
  EXPECT_EQ(noted.size(), 3u) << "a stopped recording takes nothing more";
}

TEST_F(SdkAnswersTest, AReplayGivesTheRecordedAnswersChannelByChannelInTheirOrder) {
  SdkAnswers::Replay();
  SdkAnswers::Give({{1, "ads.rewarded", "watch"}, {1, "notch", "0"}, {1, "ads.rewarded", "fail"}});
  EXPECT_EQ(SdkAnswers::Pass("notch", "live notch"), "0");
  EXPECT_EQ(SdkAnswers::Pass("ads.rewarded", "live"), "watch");
  EXPECT_EQ(SdkAnswers::Pass("ads.rewarded", "live"), "fail");
  EXPECT_THAT(SdkAnswers::Settle(), IsEmpty());
}

TEST_F(SdkAnswersTest, WhatDoesNotLineUpIsAMismatchEitherWay) {
  SdkAnswers::Replay();
  SdkAnswers::Give({{1, "notch", "0"}});
  // Asked for, not recorded: the stand-in's own answer, and a mismatch.
  EXPECT_EQ(SdkAnswers::Pass("ads.banner", "nofill"), "nofill");
  std::vector<std::string> mismatches = SdkAnswers::Settle();
  ASSERT_EQ(mismatches.size(), 2u);
  EXPECT_THAT(mismatches[0], HasSubstr("the game asked for \"ads.banner\""));
  // Recorded, never asked for.
  EXPECT_THAT(mismatches[1], HasSubstr("answers \"notch\" with \"0\", which the game did not"));
  EXPECT_THAT(SdkAnswers::Settle(), IsEmpty()) << "each frame settles its own";
}

TEST(SdkAnswersChannelTest, OnlyPlainNamesOfABoundedLengthAreChannels) {
  for (const char* good : {"notch", "ads.rewarded", "haptics_supported-2"})
    EXPECT_TRUE(SdkAnswers::ValidChannel(good)) << good;
  for (const std::string& bad :
       {std::string(), std::string("Ads"), std::string("a b"), std::string("../x"),
        std::string("x/y"), std::string(SdkAnswers::kMaxChannelLength + 1, 'a')})
    EXPECT_FALSE(SdkAnswers::ValidChannel(bad)) << bad;
}

// The stand-ins that answer the game: what the phone says (its haptics, its notch) and what the
// ad network will do go through the hook, so a replay plays on the recorded phone.
class StandInAnswersTest : public SdkAnswersTest {
 protected:
  StandInAnswersTest() {
    Haptics::Reset();
    NotchHelper::Reset();
  }
  ~StandInAnswersTest() override {
    Haptics::Reset();
    NotchHelper::Reset();
  }
};

TEST_F(StandInAnswersTest, ARecordingNotesWhatThePhoneAndTheNetworkSaid) {
  std::vector<Answer> noted;
  SdkAnswers::Record([&](const Answer& a) { noted.push_back(a); });
  NotchHelper::Configure("1_0,0,1080,80");
  AdNetwork network(
      AdNetwork::Options{.policy = *AdPolicy::Parse("nofill").policy, .deterministic = false});
  Haptics::Use(std::make_unique<HeadlessHaptics>(false));
  engine.RunFrames(1);
  EXPECT_FALSE(Haptics::IsSupported());
  Haptics::Vibrate();
  EXPECT_THAT(
      noted,
      ElementsAre(Answer{0, "notch", "1_0,0,1080,80"},
                  Answer{0, "ads.policy", AdPolicy::Parse("nofill").policy->ToString()},
                  Answer{1, "haptics.supported", "no"}, Answer{1, "haptics.rendered", "recorded"}));
  // Handed over when the SDK thread gets to them, a window's notifications could not be met
  // again; recorded, they come at the frames their due times fix.
  EXPECT_TRUE(network.thread().deterministic());
}

TEST_F(StandInAnswersTest, AReplayPlaysOnTheRecordedPhoneWhateverThisOneSays) {
  SdkAnswers::Replay();
  SdkAnswers::Give({{0, "notch", "1_0,0,1080,80"}, {0, "ads.policy", "watch:2"}});
  NotchHelper::Configure("0");
  AdNetwork network(AdNetwork::Options{.policy = AdPolicy::Default(true)});
  EXPECT_EQ(NotchHelper::configuredAnswer(), "1_0,0,1080,80");
  EXPECT_EQ(network.policy(), *AdPolicy::Parse("watch:2").policy);
  EXPECT_THAT(SdkAnswers::Settle(), IsEmpty());

  Haptics::Use(std::make_unique<HeadlessHaptics>(true));
  std::vector<std::string> rendered;
  const Connection heard =
      Haptics::onPlayed().Connect([&](const HapticEvent& e) { rendered.emplace_back(e.rendered); });
  SdkAnswers::Give({{1, "haptics.supported", "no"}, {1, "haptics.rendered", "shake"}});
  // The recorded phone could not play the preset, so it vibrated, which shook the view.
  Haptics::Play(HapticPreset::Success, {.fallbackToVibration = true});
  EXPECT_THAT(rendered, ElementsAre("shake"));
  EXPECT_THAT(SdkAnswers::Settle(), IsEmpty());
}

}  // namespace
}  // namespace hr
