// SPDX-License-Identifier: MIT
#include <vector>

#include "GameplayFixture.h"
#include "common/UserDataPrefs.h"
#include "platform/audio/MasterVolume.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/HeadlessHaptics.h"
#include "platform/storage/Assets.h"
#include "services/AdsController.h"
#include "services/VibrateController.h"

namespace gameplay_test {
namespace {

using Tandel::Client::Game::Common::UserDataPrefs;
using W = WalkType;

// The level scene with the two services the runner calls: haptics and the ads controller on
// a simulated network whose ads load in a second.
class RunnerServicesTest : public GameplayTest {
 protected:
  RunnerServicesTest() {
    hr::Assets::SetRoot(std::filesystem::path(HR_SOURCE_DIR) / "resources");
    hr::Haptics::Reset();
    hr::Haptics::Use(std::make_unique<hr::HeadlessHaptics>(false));
    network = &engine.Install<hr::AdNetwork>();
    engine.CreateSceneObject("VibrateController").Add<VibrateController>();
    engine.CreateSceneObject("AdsController").Add<AdsController>();
  }
  // The haptics backend, master volume, log switch and asset root are static state that outlives
  // the fixture, so they are put back here for the tests that follow.
  ~RunnerServicesTest() override {
    hr::Haptics::Reset();
    hr::MasterVolume::setVolume(1.0f);
    hr::Debug::SetLogEnabled(true);
    hr::Assets::SetRoot(hr::Assets::DefaultRoot());
  }

  hr::AdNetwork* network = nullptr;
  std::vector<double> vibrations;
  // Declared after vibrations, so it is destroyed before the vector its lambda writes to. As a
  // member initializer it runs before the constructor body, so the connection already exists when
  // the body calls Reset and Use.
  hr::Connection listening = hr::Haptics::onPlayed().Connect(
      [this](const hr::HapticEvent&) { vibrations.push_back(hr::Time::time()); });
};

TEST_F(RunnerServicesTest, PressesVibrateWhenVibrationIsOnAndAWrongOneTwiceATenthApart) {
  struct Case {
    bool shock;
    W pressed;
    std::vector<double> after;  // seconds after the press
  };
  const Case cases[] = {
      {true, W::Sneak, {0.0, 0.1}},
      {true, W::Crawl, {0.0}},
      {false, W::Sneak, {}},
  };
  Boot();
  runner->StartRun();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shock " << c.shock << " press " << WalkTypeName(c.pressed));
    // SetShock takes no value and is used here as a toggle, so it is called only when the saved
    // setting differs from the case.
    if (UserDataPrefs::IsShock() != c.shock) UserDataPrefs::SetShock();
    // Each case starts over in Run with Crawl owed, which makes Sneak the wrong press and Crawl
    // the right one; the press before may have changed the mode and the lock.
    runner->IsRun = true;
    runner->ChangeToType(W::Run);
    runner->NeedChange = true;
    runner->IsLock = false;
    runner->AimType = W::Crawl;
    vibrations.clear();
    const double pressedAt = hr::Time::time();
    runner->OrderChangeToType(static_cast<int>(c.pressed));
    Seconds(0.3f);
    ASSERT_EQ(vibrations.size(), c.after.size());
    for (std::size_t i = 0; i < c.after.size(); ++i)
      EXPECT_NEAR(vibrations[i] - pressedAt, c.after[i], hr::Time::kFixedStep);
  }
}

TEST_F(RunnerServicesTest, EveryResetButTheFirstOffersALoadedInterstitialHalfASecondLater) {
  struct Case {
    int draw;
    bool shown;
  };
  Boot();
  Seconds(2.0f);  // the SDK is up and the first interstitial has loaded
  EXPECT_FALSE(network->IsShowingFullScreen()) << "the first reset offers none";
  // The two draws sit on either side of the cut: 499 uses up the draw but shows nothing, 500 shows
  // the ad.
  for (const Case& c : {Case{499, false}, Case{500, true}}) {
    SCOPED_TRACE(c.draw);
    control->ResetLevel();
    // Scripted after the reset, so the single value waits for the delayed offer. At 0.45 s it is
    // still unused; at 0.55 s it has been drawn.
    hr::Random::Script({c.draw});
    Seconds(0.45f);
    EXPECT_FALSE(network->IsShowingFullScreen());
    EXPECT_EQ(hr::Random::ScriptedLeft(), 1u);
    Seconds(0.1f);
    EXPECT_EQ(hr::Random::ScriptedLeft(), 0u);
    EXPECT_EQ(network->IsShowingFullScreen(), c.shown);
  }
}

}  // namespace
}  // namespace gameplay_test
