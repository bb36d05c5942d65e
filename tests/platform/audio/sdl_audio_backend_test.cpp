// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/engine/Debug.h"

namespace hr {
namespace {

// Runs the SDL_mixer backend on SDL's dummy driver and checks its voices through IsPlaying and
// through SDL_mixer's own channel functions. SDL reads the driver's name from the environment when
// audio is opened, so the variable is set before OpenOrNull. The sounds played here loop, so that
// a voice falls silent because it was stopped or displaced, not because its clip ran out.
constexpr int kChannels = SdlAudioBackend::kChannels;

std::shared_ptr<AudioClip> Silence(float seconds, int frequency = 22050, int channels = 1) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "Silence";
  clip->frequency = frequency;
  clip->channels = channels;
  // The time is cut to whole frames before multiplying by the channels, so no frame is left
  // incomplete.
  clip->samples.assign(static_cast<std::size_t>(seconds * frequency) * channels, 0);
  return clip;
}

TEST(SdlAudioFallbackTest, NoDeviceMeansTheNullBackendAndOneLine) {
  // An unknown driver name makes SDL fail to open audio even on a machine that has a sound card.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  const std::shared_ptr<AudioBackend> backend = SdlAudioBackend::OpenOrNull();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(backend.get()), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("no sound device"), std::string::npos);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing of SDL audio is kept open";
}

// A mixing device that needs no sound card.
class SdlAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    opened = SdlAudioBackend::OpenOrNull();
    // The cast gives null when OpenOrNull fell back to the null backend. Skipping in SetUp keeps
    // the test body from running, so tests can use the pointer unchecked.
    backend = dynamic_cast<SdlAudioBackend*>(opened.get());
    if (!backend) GTEST_SKIP() << "no dummy audio device here";
  }

  // Returns 0 when the backend does not start the sound.
  VoiceId Loop(int priority, const std::shared_ptr<AudioClip>& clip) {
    PlayRequest request;
    request.clip = clip;
    request.priority = priority;
    request.loop = true;
    return backend->Play(request);
  }

  // Owns the backend; the plain pointer below is valid only as long as this is held.
  std::shared_ptr<AudioBackend> opened;
  SdlAudioBackend* backend = nullptr;
  std::shared_ptr<AudioClip> clip = Silence(2.0f);
};

TEST_F(SdlAudioBackendTest, PlaysUntilStopped) {
  const VoiceId a = Loop(128, clip);
  const VoiceId b = Loop(128, clip);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(backend->IsPlaying(a));
  backend->Stop(a);
  EXPECT_FALSE(backend->IsPlaying(a));
  EXPECT_TRUE(backend->IsPlaying(b)) << "stopping one voice leaves the others";
  backend->Stop(a);  // twice is harmless
  // 0 is the id of no voice, so this stops nothing.
  backend->Stop(0);
  backend->StopAll();
  EXPECT_FALSE(backend->IsPlaying(b));
}

TEST_F(SdlAudioBackendTest, RefusesNothingToPlay) {
  PlayRequest none;
  EXPECT_EQ(backend->Play(none), 0u);
  PlayRequest empty;
  // A clip without samples is refused just as a missing clip is.
  empty.clip = std::make_shared<AudioClip>();
  EXPECT_EQ(backend->Play(empty), 0u);
}

TEST_F(SdlAudioBackendTest, ConvertsClipsOfAnyRateAndLayout) {
  for (const auto& odd : {Silence(1.0f, 8000, 1), Silence(1.0f, 48000, 2), Silence(1.0f, 11025, 6)})
    EXPECT_TRUE(backend->IsPlaying(Loop(128, odd)))
        << odd->frequency << " Hz, " << odd->channels << " channels";
}

// A larger priority number matters less. When all channels are busy, the voice with the largest
// number gives way, the oldest among equals, unless the new sound's number is larger still. With
// channel 7 at 250, a new 200 takes its place and a new 256 is not started.
struct StealCase {
  const char* name;
  int lowPriorityChannel;  // that one channel plays at 250 instead of 128; -1: none
  int newPriority;
  int expectedVictim;  // -1: the new sound is not started
};

class ChannelStealingTest : public SdlAudioBackendTest,
                            public ::testing::WithParamInterface<StealCase> {};

TEST_P(ChannelStealingTest, TheLeastImportantOldestSoundMakesRoom) {
  const StealCase& c = GetParam();
  std::vector<VoiceId> voices;
  // Fills all channels, so that the next sound has to displace one or be refused. The index is
  // also the order of starting: voice 0 is the oldest.
  for (int i = 0; i < kChannels; ++i)
    voices.push_back(Loop(i == c.lowPriorityChannel ? 250 : 128, clip));
  const VoiceId added = Loop(c.newPriority, clip);
  EXPECT_EQ(added != 0, c.expectedVictim >= 0);
  // An expected victim of -1 matches no index, so then all voices must still play.
  for (int i = 0; i < kChannels; ++i)
    EXPECT_EQ(backend->IsPlaying(voices[i]), i != c.expectedVictim) << "voice " << i;
  if (added) {
    EXPECT_TRUE(backend->IsPlaying(added));
  }
}

INSTANTIATE_TEST_SUITE_P(Priorities, ChannelStealingTest,
                         ::testing::Values(StealCase{"LessImportantIsNotStarted", -1, 200, -1},
                                           StealCase{"EqualTakesTheOldest", -1, 128, 0},
                                           StealCase{"MoreImportantTakesTheOldest", -1, 0, 0},
                                           StealCase{"TheLeastImportantGoesFirst", 7, 128, 7},
                                           StealCase{"EvenWhenTheNewOneMattersLess", 7, 200, 7},
                                           StealCase{"ButNotForOneThatMattersLessStill", 7, 256,
                                                     -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first sound of a fresh backend takes the first channel.
constexpr int kFirstChannel = 0;

TEST_F(SdlAudioBackendTest, ChannelVolumeIsSourceTimesGroupTimesMasterTimesListener) {
  AudioBackend::Use(opened);  // a mixer tells the current backend of its changes
  auto mixer = std::make_shared<AudioMixer>("Game");
  ASSERT_TRUE(mixer->AddGroup("Music"));
  ASSERT_TRUE(mixer->ExposeVolume("Background", "Music"));
  ASSERT_TRUE(mixer->ExposeVolume("MasterSound", AudioMixer::kMasterGroup));
  PlayRequest request;
  request.clip = clip;
  request.volume = 0.5f;
  request.loop = true;
  request.mixer = mixer;
  request.mixerGroup = "Music";
  const VoiceId voice = backend->Play(request);
  ASSERT_TRUE(backend->IsPlaying(voice));
  // A volume of -1 makes Mix_Volume report the current value without changing it.
  const auto heard = [] { return Mix_Volume(kFirstChannel, -1); };
  EXPECT_EQ(heard(), MIX_MAX_VOLUME / 2) << "+20 dB on the group and the master is full scale";

  backend->SetListenerVolume(0.5f);
  EXPECT_EQ(heard(), MIX_MAX_VOLUME / 4);
  // 128 * 0.5 * 0.5 * 0.1 = 3.2, which becomes 3 in SDL_mixer's whole steps.
  ASSERT_TRUE(mixer->SetFloat("MasterSound", 0.0f));  // a tenth
  EXPECT_EQ(heard(), 3) << "a running loop follows the master at once";
  // With the master back at full scale, the silence that follows comes from the group alone.
  ASSERT_TRUE(mixer->SetFloat("MasterSound", 20.0f));
  ASSERT_TRUE(mixer->SetFloat("Background", AudioMixer::kSilenceDb));
  EXPECT_EQ(heard(), 0) << "the music switch silences a running loop";
  // A silenced loop keeps its voice rather than being stopped.
  EXPECT_TRUE(backend->IsPlaying(voice));
  AudioBackend::Use(nullptr);
}

// A pitch reads the clip faster: the copy that plays is shorter by that factor.
TEST_F(SdlAudioBackendTest, APitchPlaysTheClipFasterAndHigher) {
  const float pitches[] = {1.0f, 2.0f, 0.5f, -2.0f, 1.004f, NAN};
  // One over the pitch without its sign: -2 plays like 2, and NaN like 1.
  const double expected[] = {1.0, 0.5, 2.0, 0.5, 1.0, 1.0};  // of the length at pitch 1
  // The loops never end, so sound i stays on channel i, where its chunk can be looked up.
  for (int i = 0; i < static_cast<int>(std::size(pitches)); ++i) {
    PlayRequest request;
    request.clip = clip;
    request.pitch = pitches[i];
    request.loop = true;
    ASSERT_NE(backend->Play(request), 0u) << pitches[i];
    ASSERT_NE(Mix_GetChunk(i), nullptr);
    // alen counts bytes of converted sound; dividing by channel 0's length cancels the device's
    // format.
    const double length = static_cast<double>(Mix_GetChunk(i)->alen);
    EXPECT_NEAR(length / Mix_GetChunk(0)->alen, expected[i], 0.01) << pitches[i];
  }
  EXPECT_EQ(Mix_GetChunk(4), Mix_GetChunk(0)) << "a pitch within a hundredth shares the copy";
}

}  // namespace
}  // namespace hr
