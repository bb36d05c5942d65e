// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/ScreenShake.h"
#include "platform/sdk/DesktopHaptics.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/HeadlessHaptics.h"

namespace hr {
namespace {

using Strings = std::vector<std::string>;

// Plays haptics through the static interface and checks what a listener hears from different
// backends. The counters and the screen shake are static too, so the fixture resets them around
// each test. Each event becomes a line of its number, what was played and how it was rendered.
class HapticsTest : public ::testing::Test {
 protected:
  HapticsTest() {
    Haptics::Reset();
    ScreenShake::Reset();
  }
  ~HapticsTest() override {
    Haptics::Reset();
    ScreenShake::Reset();
  }
  std::string Describe(const HapticEvent& e) {
    const std::string what = e.kind == HapticEvent::Kind::Preset
                                 ? std::string(HapticPresetName(e.preset))
                                 : std::string("vibrate");
    return std::to_string(e.number) + " " + what + " " + std::string(e.rendered);
  }

  Strings heard;
  // Members are initialized before the constructor's body, so this connection is older than the
  // Reset there and has to survive it.
  Connection connection =
      Haptics::onPlayed().Connect([this](const HapticEvent& e) { heard.push_back(Describe(e)); });
};

TEST_F(HapticsTest, EveryHapticIsHeardAndCountedAsTheBackendRendersIt) {
  struct Case {
    bool supported;
    Strings expected;
  };
  const Case cases[] = {
      {true,
       {"1 softImpact recorded", "2 heavyImpact recorded", "3 vibrate recorded",
        "4 softImpact recorded"}},
      // Without support a bare preset plays nothing; asking for the fallback vibrates.
      {false,
       {"1 softImpact none", "2 heavyImpact none", "3 vibrate recorded", "4 vibrate recorded"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.supported);
    Haptics::Reset();
    heard.clear();
    Haptics::Use(std::make_unique<HeadlessHaptics>(c.supported));
    EXPECT_EQ(Haptics::IsSupported(), c.supported);
    Haptics::Play(HapticPreset::SoftImpact);
    Haptics::Play(HapticPreset::HeavyImpact);
    Haptics::Vibrate();
    Haptics::Play(HapticPreset::SoftImpact, {.fallbackToVibration = true});
    EXPECT_EQ(heard, c.expected);
    EXPECT_EQ(Haptics::plays(), 4);
    // IsSupported and all four plays together cost one query.
    EXPECT_EQ(Haptics::supportQueries(), 1);
  }
  // The last case ran without support, so its fourth play became a vibration and left the preset
  // before it in place. With support it would be SoftImpact.
  EXPECT_EQ(Haptics::lastPreset(), HapticPreset::HeavyImpact);
}

TEST_F(HapticsTest, DesktopWithoutAControllerShakesTheViewForAPlainVibration) {
  Engine engine;  // the shake runs on the engine's clock
  Haptics::Use(std::make_unique<DesktopHaptics>());
  // The outcome depends on the machine, so a connected controller skips the test instead of
  // failing it.
  if (Haptics::IsSupported()) GTEST_SKIP() << "a game controller is connected";
  Haptics::Vibrate();
  EXPECT_EQ(heard, Strings{"1 vibrate shake"});
  engine.Tick();
  EXPECT_TRUE(ScreenShake::active());
}

}  // namespace
}  // namespace hr
