// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/HeadlessHaptics.h"
#include "services/VibrateController.h"

namespace services_test {
namespace {

using Strings = std::vector<std::string>;

// Records what the haptics layer plays, as names with engine times, and compares that with what
// was asked of the controller. A test installs a headless device, with or without preset support,
// before it creates the controller, then makes calls or runs frames. The haptics state is shared
// across tests, so it is reset on both sides of each one.
class VibrateControllerTest : public ::testing::Test {
 protected:
  VibrateControllerTest() { hr::Haptics::Reset(); }
  ~VibrateControllerTest() override { hr::Haptics::Reset(); }

  VibrateController& Make(bool supported) {
    hr::Haptics::Use(std::make_unique<hr::HeadlessHaptics>(supported));
    return engine.CreateSceneObject("VibrateController").Add<VibrateController>();
  }

  Strings played;
  std::vector<double> times;
  // Declared after the two vectors it fills. It connects before the constructor body resets the
  // haptics, and still receives events after that reset.
  hr::Connection connection = hr::Haptics::onPlayed().Connect([this](const hr::HapticEvent& e) {
    played.push_back(e.kind == hr::HapticEvent::Kind::Preset
                         ? std::string(hr::HapticPresetName(e.preset))
                         : std::string("vibrate"));
    times.push_back(hr::Time::time());
  });
  hr::Engine engine;
};

TEST_F(VibrateControllerTest, PresetWhereSupportedPlainVibrationOtherwiseSupportAskedOnce) {
  struct Case {
    bool supported;
    Strings expected;
  };
  const Case cases[] = {
      {true, {"softImpact", "heavyImpact", "selection"}},
      {false, {"vibrate", "vibrate", "vibrate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.supported);
    // Also restarts the query count, so one query has to serve all four calls of the row.
    hr::Haptics::Reset();
    played.clear();
    VibrateController& haptics = Make(c.supported);
    EXPECT_EQ(haptics.HapticsSupported(), c.supported);
    haptics.Vibrate();
    haptics.Vibrate(hr::HapticPreset::HeavyImpact);
    haptics.Vibrate(hr::HapticPreset::Selection);
    EXPECT_EQ(played, c.expected);
    EXPECT_EQ(hr::Haptics::supportQueries(), 1);
  }
}

TEST_F(VibrateControllerTest, ContinuousVibrationIsFivePulsesSpreadOverTheDuration) {
  struct Case {
    float duration;  // 0: the default
    double step;
  };
  for (const Case& c : {Case{0.0f, 0.2}, Case{2.5f, 0.5}}) {
    SCOPED_TRACE(c.duration);
    times.clear();
    played.clear();
    VibrateController& haptics = Make(true);
    const double start = hr::Time::time();
    c.duration > 0.0f ? haptics.ContinuousVibrate(c.duration) : haptics.ContinuousVibrate();
    // Stops just short of the full duration, 0.2 * 5 = 1 s by default. The last pulse comes at 0.8
    // s, yet the routine must still be running; three more frames take it past the end.
    engine.RunFrames(static_cast<int>(c.step * 5.0 / hr::Time::kFixedStep) - 2);
    EXPECT_EQ(engine.scheduler().runningRoutines(), 1u) << "the train ends at its duration";
    engine.RunFrames(3);
    EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
    ASSERT_EQ(times.size(), 5u);
    // Pulses fall on frames, so each may be off by up to one fixed step.
    for (std::size_t i = 0; i < times.size(); ++i)
      EXPECT_NEAR(times[i] - start, c.step * static_cast<double>(i), hr::Time::kFixedStep);
    EXPECT_EQ(played, Strings(5, "softImpact"));
    engine.DestroyNow(haptics.sceneObject());
  }
}

TEST_F(VibrateControllerTest, ALaterControllerTakesOverAndOutlivesTheEarlierOne) {
  VibrateController& first = Make(false);
  VibrateController& second = Make(true);
  EXPECT_EQ(VibrateController::instance.get(), &second);
  // Destroying the earlier controller must not clear the instance, which already points to the
  // second; only destroying the current one empties it.
  engine.DestroyNow(first.sceneObject());
  EXPECT_EQ(VibrateController::instance.get(), &second);
  engine.DestroyNow(second.sceneObject());
  EXPECT_FALSE(VibrateController::instance);
}

}  // namespace
}  // namespace services_test
