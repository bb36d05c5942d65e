// SPDX-License-Identifier: MIT
// The run's sound effects: which run event plays which clip, through which group, and what the
// settings do to them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "gameplay/RunSignals.h"
#include "platform/engine/Random.h"
#include "ui/RunSoundEffects.h"
#include "ui/SettingWindow.h"
#include "ui/UIPlaySoundManager.h"

namespace screens_test {
namespace {

using Effect = RunSoundEffects::Effect;

// The scene's pair: the UI sound player on the effects group and the run's effects, each effect
// with a clip named after it.
class RunSoundEffectsTest : public ScreensTest {
 protected:
  RunSoundEffectsTest() {
    hr::SceneObject& object = engine.CreateSceneObject("UIPlaySoundManager");
    // Kept inactive while the components are added and wired, so the player wakes with its source
    // and mixer group already set. The effects object below is built the same way around its
    // clips.
    object.SetActive(false);
    auto& source = object.Add<hr::SoundSource>();
    GameAudioMixer::Route(source, mixer, GameAudioMixer::kEffectsGroup);
    object.Add<UIPlaySoundManager>().soundSource = source;
    object.SetActive(true);

    hr::SceneObject& effectsObject = engine.CreateSceneObject("RunSoundEffects");
    effectsObject.SetActive(false);
    effects = &effectsObject.Add<RunSoundEffects>();
    const char* names[] = {"Press", "Perfect", "Wrong", "Stop", "Coin", "Win", "Lose"};
    // The names must follow the order of Effect, since the index picks the clip. The assert keeps
    // the loop within the list, but two names swapped would get past it.
    static_assert(std::size(names) == RunSoundEffects::kEffectCount);
    for (std::size_t i = 0; i < RunSoundEffects::kEffectCount; ++i)
      effects->clips[i] = Clip(names[i], 0.2f);
    effectsObject.SetActive(true);
  }

  // The names in the order played, so comparing the result checks order and count as well as which
  // clips were heard.
  std::vector<std::string> Clips() const {
    std::vector<std::string> clips;
    for (const hr::SoundSource::Played& p : heard) clips.push_back(p.clip);
    return clips;
  }

  RunSoundEffects* effects = nullptr;
  std::vector<hr::SoundSource::Played> heard;
  // Declared after `heard`, so the list exists before the handler can push to it and outlives the
  // connection. Played() is shared by all sources, so this records every sound, not just those of
  // one object.
  hr::Connection listening = hr::SoundSource::played().Connect(
      [this](const hr::SoundSource::Played& p) { heard.push_back(p); });
};

// An event, or several in a row, and the clips it must bring about in order. An empty list means
// that the event is silent.
struct EventCase {
  const char* what;
  std::function<void()> emit;
  std::vector<std::string> clips;
};

TEST_F(RunSoundEffectsTest, EachRunEventPlaysItsClipOnTheEffectsGroup) {
  // The verdict is captured by value because the returned function runs later, when this call is
  // long over.
  const auto press = [](PressVerdict verdict) {
    return [verdict] { RunSignals::pressed.Emit(WalkType::Crawl, verdict); };
  };
  const EventCase cases[] = {
      {"a correct switch", press(PressVerdict::CorrectSwitch), {"Press"}},
      {"a free switch", press(PressVerdict::FreeSwitch), {"Press"}},
      {"a perfect switch",
       [] {
         RunSignals::pressed.Emit(WalkType::Crawl, PressVerdict::CorrectSwitch);
         RunSignals::perfectSwitch.Emit();
       },
       {"Press", "Perfect"}},
      {"a wrong press while a switch is owed", press(PressVerdict::WrongWhileOwed), {"Wrong"}},
      {"a wrong press inside a locked zone", press(PressVerdict::WrongWhileLocked), {"Wrong"}},
      {"a press outside a run", press(PressVerdict::NotRunning), {}},
      {"a press the runner ignores", press(PressVerdict::Ignored), {}},
      {"rope asked for outside its zone", press(PressVerdict::IgnoredDangerMode), {}},
      {"a stop at a ready zone", [] { RunSignals::stopped.Emit(WalkType::Sneak); }, {"Stop"}},
      {"a coin", [] { RunSignals::coinPicked.Emit(1); }, {"Coin"}},
      {"a won run", [] { RunSignals::runEnded.Emit(true); }, {"Win"}},
      {"a lost run", [] { RunSignals::runEnded.Emit(false); }, {"Lose"}},
      {"a run that ends twice",
       [] {
         RunSignals::runEnded.Emit(true);
         RunSignals::runEnded.Emit(false);
       },
       {"Win"}},
      {"the mode changing by itself",
       [] { RunSignals::modeChanged.Emit("runner", WalkType::Run, WalkType::Crawl); },
       {}},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.what);
    RunSignals::runStarted.Emit();
    // Cleared after the run has started, so only what the row itself emits is counted.
    heard.clear();
    c.emit();
    EXPECT_EQ(Clips(), c.clips);
    for (const hr::SoundSource::Played& p : heard) {
      EXPECT_EQ(p.mixerGroup, GameAudioMixer::kEffectsGroup) << p.clip;
      // Effects are played as one-shots, and each must actually have started, not merely been
      // asked for.
      EXPECT_TRUE(p.oneShot);
      EXPECT_TRUE(p.started);
    }
    // Closes the run for rows that left it open. Where the row has already ended it, this second
    // ending is silent, as the row of the run that ends twice shows.
    RunSignals::runEnded.Emit(false);
    engine.RunFrames(30);  // the coin's gap is over before the next row
  }
}

TEST_F(RunSoundEffectsTest, AnEndingOutsideARunIsSilent) {
  // No runStarted comes first, and an ending gives its sound only for a run that is under way.
  RunSignals::runEnded.Emit(true);
  EXPECT_TRUE(heard.empty()) << "no run was started";
}

TEST_F(RunSoundEffectsTest, ThePressIsQuieterThanThePerfectChimeAndEveryLevelIsKept) {
  RunSignals::runStarted.Emit();
  RunSignals::pressed.Emit(WalkType::Crawl, PressVerdict::CorrectSwitch);
  RunSignals::perfectSwitch.Emit();
  ASSERT_EQ(heard.size(), 2u);
  // heardVolume is the level after the mixer and the master volume, while volume, checked below,
  // is what the effect was played at. Both effects pass through the same group, so the settings
  // change them alike.
  EXPECT_LT(heard[0].heardVolume, heard[1].heardVolume);
  EXPECT_FLOAT_EQ(heard[0].volume, RunSoundEffects::SoundOf(Effect::Press).volume);
  EXPECT_FLOAT_EQ(heard[1].volume, RunSoundEffects::SoundOf(Effect::Perfect).volume);
}

// One change to the settings and the factor it leaves between the volume an effect is played at
// and the volume it is heard at.
struct SettingCase {
  const char* what;
  std::function<void(hr::AudioMixer&)> set;
  float gain;  // of what an effect is heard at
};

TEST_F(RunSoundEffectsTest, TheEffectsSwitchTheMasterAndTheSoundToggleGovernEveryEffect) {
  // The row with music off keeps a gain of 1, so effects are at full level with both their switch
  // and the master at kOnDb. Taking the master down to 0 dB leaves 0.1 of the amplitude, which is
  // a drop of 20 dB.
  const SettingCase cases[] = {
      {"effects off",
       [](hr::AudioMixer& m) { m.SetFloat(GameAudioMixer::kEffectsVolume, SettingWindow::kOffDb); },
       0.0f},
      {"the master at 0 dB",
       [](hr::AudioMixer& m) { m.SetFloat(GameAudioMixer::kMasterVolume, 0.0f); }, 0.1f},
      {"the home screen's sound toggle off",
       [](hr::AudioMixer&) { hr::MasterVolume::setVolume(0.0f); }, 0.0f},
      {"music off",
       [](hr::AudioMixer& m) { m.SetFloat(GameAudioMixer::kMusicVolume, SettingWindow::kOffDb); },
       1.0f},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row starts from all switches on, since the mixer and the master volume carry over from
    // one row to the next.
    mixer->SetFloat(GameAudioMixer::kEffectsVolume, SettingWindow::kOnDb);
    mixer->SetFloat(GameAudioMixer::kMasterVolume, SettingWindow::kOnDb);
    mixer->SetFloat(GameAudioMixer::kMusicVolume, SettingWindow::kOnDb);
    hr::MasterVolume::setVolume(1.0f);
    c.set(*mixer);
    RunSignals::runStarted.Emit();
    heard.clear();
    RunSignals::pressed.Emit(WalkType::Crawl, PressVerdict::WrongWhileOwed);
    RunSignals::stopped.Emit(WalkType::Crawl);
    RunSignals::coinPicked.Emit(1);
    RunSignals::runEnded.Emit(true);
    // Four events give four sounds even where the gain is 0: a muted effect is still played and
    // recorded, only heard at zero volume.
    ASSERT_EQ(heard.size(), 4u);
    for (const hr::SoundSource::Played& p : heard)
      EXPECT_NEAR(p.heardVolume, p.volume * c.gain, 1e-6f) << p.clip;
    // Lets the gap between coin sounds run out, or the coin of the next row could be swallowed.
    engine.RunFrames(30);
  }
}

// Coins picked in a row over a run, one every `frames` frames; the pitches heard.
std::vector<float> CoinPitches(hr::Engine& engine,
                               const std::vector<hr::SoundSource::Played>& heard, int coins,
                               int frames) {
  RunSignals::runStarted.Emit();
  // The list is not cleared here, so the position marks where this run's sounds begin and a second
  // call does not return the pitches of the first.
  const std::size_t before = heard.size();
  for (int i = 0; i < coins; ++i) {
    RunSignals::coinPicked.Emit(i + 1);
    engine.RunFrames(frames);
  }
  // The ending adds a sound of its own to the list, which is why the loop below picks out the coin
  // clips by name.
  RunSignals::runEnded.Emit(true);
  std::vector<float> pitches;
  for (std::size_t i = before; i < heard.size(); ++i)
    if (heard[i].clip == "Coin") pitches.push_back(heard[i].pitch);
  return pitches;
}

TEST_F(RunSoundEffectsTest, CoinsInOneMomentPingOnceAndARowVariesItsPitchTheSameWayEveryRun) {
  RunSignals::runStarted.Emit();
  RunSignals::coinPicked.Emit(1);
  RunSignals::coinPicked.Emit(2);  // the rival's coin in the same frame
  engine.RunFrames(3);             // 50 ms: still the same moment
  RunSignals::coinPicked.Emit(3);
  engine.RunFrames(1);
  // Four frames, about 67 ms, after the first ping, so this coin sounds where the one at 50 ms did
  // not. Four coins have then given two pings.
  RunSignals::coinPicked.Emit(4);
  EXPECT_EQ(Clips(), (std::vector<std::string>{"Coin", "Coin"}));
  RunSignals::runEnded.Emit(true);

  // Notes the first draw after the seed, then seeds again. If the eight coins took even one draw
  // from the engine's generator, the next value would no longer match.
  hr::Random::Seed(7);
  const float draw = hr::Random::value();
  hr::Random::Seed(7);
  // At 24 frames, or 0.4 s, between coins each one is well clear of the gap and gets its own ping.
  const std::vector<float> first = CoinPitches(engine, heard, 8, 24);
  EXPECT_EQ(hr::Random::value(), draw) << "the engine's random draws are the run's, not ours";
  const std::vector<float> second = CoinPitches(engine, heard, 8, 24);
  ASSERT_EQ(first.size(), 8u) << "coins 0.4 s apart each ping";
  // The pitches are compared exactly: the pattern starts over with each run and does not carry on
  // from the last.
  EXPECT_EQ(first, second);
  float low = first[0], high = first[0];
  for (float pitch : first) {
    EXPECT_NEAR(pitch, 1.0f, RunSoundEffects::kCoinPitchSpread);
    low = std::min(low, pitch);
    high = std::max(high, pitch);
  }
  // Pitches may lie up to one spread either side of 1, a range of two spreads. The row must cover
  // more than a quarter of that, which rules out a pitch that hardly moves.
  EXPECT_GT(high - low, RunSoundEffects::kCoinPitchSpread / 2.0f) << "a row does not drone";
}

TEST_F(RunSoundEffectsTest, OnceDestroyedItHearsNothing) {
  // Destroying the object must also end its listening, because the run signals outlive it and go
  // on being emitted below.
  engine.DestroyNow(effects->sceneObject());
  RunSignals::runStarted.Emit();
  RunSignals::pressed.Emit(WalkType::Crawl, PressVerdict::CorrectSwitch);
  RunSignals::runEnded.Emit(true);
  EXPECT_TRUE(heard.empty());
}

TEST_F(RunSoundEffectsTest, WithoutASoundPlayerARunIsSilentAndHarmless) {
  // Only the player goes; the run effects stay alive and still hear each signal, so they have to
  // cope with having no player.
  engine.DestroyNow(UIPlaySoundManager::Instance->sceneObject());
  RunSignals::runStarted.Emit();
  RunSignals::pressed.Emit(WalkType::Crawl, PressVerdict::CorrectSwitch);
  RunSignals::runEnded.Emit(true);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace screens_test
