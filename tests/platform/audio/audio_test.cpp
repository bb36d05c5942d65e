// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/WavFixture.h"
#include "platform/engine/Engine.h"

namespace hr {
namespace {

using test::EncodeWav;
using test::WavFormat;
using test::WavSpec;

// --- Decoding -------------------------------------------------------------------------------

struct DecodeCase {
  // Shown by SCOPED_TRACE, so a failure names the format it belongs to.
  const char* label;
  WavSpec audioFormat;
  std::vector<std::int16_t> expectedFirst;  // the first converted samples, ±1 for rounding
};

TEST(AudioClipDecode, KeepsRateAndChannelsAndConvertsEveryFormatTo16Bit) {
  const DecodeCase cases[] = {
      {"8-bit stereo",
       {WavFormat::Pcm8, 2, 8000, {1.0f, -1.0f, 0.0f, 0.0f}},
       {32767, -32768, 0, 0}},
      {"16-bit mono", {WavFormat::Pcm16, 1, 22050, {0.5f, -0.25f, 1.0f}}, {16384, -8192, 32767}},
      {"float mono", {WavFormat::Float32, 1, 44100, {0.5f, -1.0f}}, {16384, -32767}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The case is const, so a copy is padded. For 8-bit stereo, 8000 / 2 * 2 gives 8000 samples,
    // which are 4000 frames or 0.5 s; the channel count has to be divided out again for
    // sampleFrames to match.
    WavSpec audioFormat = c.audioFormat;
    // Pad to a length that shows the frame arithmetic: 0.5 s of sound.
    audioFormat.samples.resize(
        static_cast<std::size_t>(audioFormat.frequency / 2 * audioFormat.channels), 0.0f);
    const auto clip = AudioClip::DecodeWav(EncodeWav(audioFormat), "Tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Tone");
    EXPECT_EQ(clip->channels, audioFormat.channels);
    EXPECT_EQ(clip->frequency, audioFormat.frequency);
    EXPECT_EQ(clip->sampleFrames(), audioFormat.frequency / 2);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    // An ASSERT, because the loop below indexes samples and would read past the end of a clip that
    // is too short.
    ASSERT_GE(clip->samples.size(), c.expectedFirst.size());
    // The tolerance of 256 is one step of an 8-bit sample on the 16-bit scale, 65536 / 256, so the
    // same check serves the coarse format and the finer ones.
    for (std::size_t i = 0; i < c.expectedFirst.size(); ++i)
      EXPECT_NEAR(clip->samples[i], c.expectedFirst[i], 256) << "sample " << i;
  }
}

TEST(AudioClipDecode, RefusesWhatIsNotAWaveFile) {
  std::vector<std::uint8_t> valid =
      EncodeWav({WavFormat::Pcm16, 1, 22050, test::Tone(440, 0.05f, 22050)});
  std::vector<std::uint8_t> notWave = valid;
  // Byte 8 is the first letter of the form type that follows the RIFF tag and the size, so
  // everything else in the file stays valid.
  notWave[8] = 'A';  // "WAVE" becomes "AAVE"
  std::vector<std::uint8_t> noChannels = valid;
  // Byte 22 is the low byte of the channel count in the format chunk. Clearing it turns 1 into 0,
  // which would otherwise end in a division by zero when frames are counted.
  noChannels[22] = 0;
  const std::string text = "this is not a sound";
  // The cases go from no bytes at all to a complete file with a single wrong field, so both
  // reading past the end and trusting the header are covered.
  const std::vector<std::vector<std::uint8_t>> cases = {
      {},
      {text.begin(), text.end()},
      {valid.begin(), valid.begin() + 20},  // cut inside the format chunk
      notWave,
      noChannels,
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(AudioClip::DecodeWav(cases[i], "Bad"), nullptr) << "case " << i;
}

// --- Sources through the null backend --------------------------------------------------------

std::shared_ptr<AudioClip> MakeClip(std::string name, float seconds) {
  // The samples are silence, since the null backend only records what is started and for how long
  // it lasts. With one sample per frame, 0.1 s makes 2205 samples.
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->frequency = 22050;
  clip->samples.assign(static_cast<std::size_t>(seconds * 22050), 0);
  return clip;
}

class SoundSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Volume and backend are static, so they are set before each test and put back in TearDown; a
    // test that leaves the volume at 0 must not silence the next one.
    MasterVolume::setVolume(1.0f);
    AudioBackend::Use(backend);
  }
  void TearDown() override {
    AudioBackend::Use(nullptr);
    MasterVolume::setVolume(1.0f);
  }

  SoundSource& MakeSource(bool active = true) {
    SceneObject& object = engine.CreateSceneObject("Speaker");
    // Set before the source is added, so that an inactive source is never active even for a
    // moment.
    object.SetActive(active);
    return object.Add<SoundSource>();
  }

  // Declared before engine and therefore destroyed after it, so the backend is still there while
  // the engine takes its sources down.
  std::shared_ptr<NullAudioBackend> backend = std::make_shared<NullAudioBackend>();
  Engine engine;
  std::shared_ptr<AudioClip> coin = MakeClip("Coin", 0.1f);
};

TEST_F(SoundSourceTest, OneShotIsHeardAtSourceTimesScaleTimesListenerVolume) {
  SoundSource& source = MakeSource();
  source.volume = 0.8f;
  source.pitch = 1.25f;
  source.priority = 40;
  MasterVolume::setVolume(0.5f);
  source.PlayOnce(coin, 0.5f);
  // A silent listener does not stop a sound from starting: the second shot is still recorded, with
  // volume 0. The first keeps the volume it was started with, 0.8 * 0.5 * 0.5 = 0.2.
  MasterVolume::setVolume(0.0f);  // the sound switch turned off
  source.PlayOnce(coin, 1.0f);

  ASSERT_EQ(backend->played().size(), 2u);
  const auto& first = backend->played()[0];
  EXPECT_EQ(first.clip, "Coin");
  EXPECT_FLOAT_EQ(first.volume, 0.8f * 0.5f * 0.5f);
  EXPECT_FLOAT_EQ(first.pitch, 1.25f);
  EXPECT_EQ(first.priority, 40);
  EXPECT_FLOAT_EQ(backend->played()[1].volume, 0.0f);
}

TEST_F(SoundSourceTest, OutOfRangeSettingsAreClampedBeforeTheyReachTheBackend) {
  SoundSource& source = MakeSource();
  // Each setting is out of range in its own way. Volume 3 is cut to 1, the NaN pitch becomes 1 and
  // priority 999 becomes 256; the scales -1 and 2 are cut to 0 and 1, giving the two recorded
  // volumes.
  source.volume = 3.0f;
  source.pitch = NAN;
  source.priority = 999;
  source.PlayOnce(coin, -1.0f);
  source.PlayOnce(coin, 2.0f);
  ASSERT_EQ(backend->played().size(), 2u);
  EXPECT_FLOAT_EQ(backend->played()[0].volume, 0.0f);
  EXPECT_FLOAT_EQ(backend->played()[1].volume, 1.0f);
  EXPECT_FLOAT_EQ(backend->played()[1].pitch, 1.0f);
  EXPECT_EQ(backend->played()[1].priority, 256);
}

TEST_F(SoundSourceTest, AnInstalledBackendLearnsTheListenerVolume) {
  // Set before the new backend is installed, so the backend can know 0.25 only if it is told on
  // installation and not just on later changes.
  MasterVolume::setVolume(0.25f);
  auto fresh = std::make_shared<NullAudioBackend>();
  AudioBackend::Use(fresh);
  MakeSource().PlayOnce(coin);
  ASSERT_EQ(fresh->played().size(), 1u);
  EXPECT_FLOAT_EQ(fresh->played()[0].volume, 0.25f);
  // A NaN is ignored and not clamped: the volume keeps its last good value.
  MasterVolume::setVolume(NAN);
  EXPECT_FLOAT_EQ(MasterVolume::volume(), 0.25f);
}

TEST_F(SoundSourceTest, PlayingLastsTheClipLengthOnUnscaledTime) {
  SoundSource& source = MakeSource();
  source.clip = coin;    // 0.1 s
  Time::setScale(0.0f);  // a paused game still hears its sounds end
  source.Play();
  engine.RunFrames(5);  // 0.083 s
  EXPECT_TRUE(source.isPlaying());
  engine.RunFrames(2);  // 0.117 s
  EXPECT_FALSE(source.isPlaying());
  // The time scale is static and would freeze later tests at 0. The checks above are EXPECTs,
  // which do not leave the function, so this line is reached even when one fails.
  Time::setScale(1.0f);
}

TEST_F(SoundSourceTest, ALoopPlaysUntilStoppedAndPlayRestartsIt) {
  SoundSource& source = MakeSource();
  source.clip = coin;
  source.loop = true;
  source.Play();
  // The second Play must replace the first voice instead of adding one; two starts are recorded,
  // but only the later still plays.
  source.Play();
  // 60 frames are one second, ten times the clip's length, so only looping can keep it playing.
  engine.RunFrames(60);
  EXPECT_TRUE(source.isPlaying());
  ASSERT_EQ(backend->played().size(), 2u);
  EXPECT_TRUE(backend->played()[1].loop);
  EXPECT_FALSE(backend->IsPlaying(backend->played()[0].voice)) << "the first start was replaced";
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SoundSourceTest, ADestroyedSourceFallsSilent) {
  SoundSource& source = MakeSource();
  source.clip = coin;
  source.loop = true;
  source.Play();
  // Neither sound could end by itself in this test: one loops and the other lasts 10 s. Their
  // silence must come from the destruction, which has to stop one-shots as well as the main voice.
  source.PlayOnce(MakeClip("Long", 10.0f));
  engine.Destroy(source.sceneObject());
  // Destroy only marks the object; the tick carries it out.
  engine.Tick();
  for (const auto& played : backend->played())
    EXPECT_FALSE(backend->IsPlaying(played.voice)) << played.clip;
}

TEST_F(SoundSourceTest, AnInactiveSourcePlaysNothingAndPlayOnAwakeWaitsForActivation) {
  SoundSource& idle = MakeSource(false);
  idle.clip = coin;
  idle.Play();
  idle.PlayOnce(coin);
  EXPECT_TRUE(backend->played().empty());

  SceneObject& object = engine.CreateSceneObject("Music");
  // Inactive while clip and playOnCreate are set. On an active object the source would be created
  // as soon as it is added, before either has its value.
  object.SetActive(false);
  auto& music = object.Add<SoundSource>();
  music.clip = MakeClip("Theme", 30.0f);
  music.playOnCreate = true;
  EXPECT_TRUE(backend->played().empty());
  object.SetActive(true);
  ASSERT_EQ(backend->played().size(), 1u);
  EXPECT_EQ(backend->played()[0].clip, "Theme");
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(SoundSourceTest, ACopiedSourceDoesNotShareTheOriginalsVoice) {
  SoundSource& source = MakeSource();
  source.clip = coin;
  source.loop = true;
  source.Play();
  SceneObject& copy = engine.Copy(source.sceneObject());
  auto* copied = copy.Get<SoundSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->isPlaying());
  // Stop on the copy must not reach the original. If the copy had taken over the voice handle,
  // this call would silence the source it came from.
  copied->Stop();
  EXPECT_TRUE(source.isPlaying());
}

// --- Mixer ----------------------------------------------------------------------------------

// Master > Music, Effects, with the three volumes the settings drive.
std::shared_ptr<AudioMixer> GameMixer() {
  // Parameter names differ from group names on purpose: Background drives Music, and EffectSound
  // drives Effects. The master group is not added here because the mixer starts with it.
  auto mixer = std::make_shared<AudioMixer>("Game");
  mixer->AddGroup("Music");
  mixer->AddGroup("Effects");
  mixer->ExposeVolume("Background", "Music");
  mixer->ExposeVolume("EffectSound", "Effects");
  mixer->ExposeVolume("MasterSound", AudioMixer::kMasterGroup);
  return mixer;
}

TEST(AudioMixerTest, OnlyExposedParametersTakeFiniteValues) {
  auto mixer = GameMixer();
  // An arbitrary value that no parameter holds, so a failed GetFloat that wrote to its output
  // would be noticed.
  float value = 123.0f;
  EXPECT_FALSE(mixer->SetFloat("Music", -5.0f)) << "a group name is not a parameter";
  EXPECT_FALSE(mixer->GetFloat("Music", value));
  EXPECT_FLOAT_EQ(value, 123.0f) << "an unknown parameter leaves the output alone";
  ASSERT_TRUE(mixer->GetFloat("Background", value));
  EXPECT_FLOAT_EQ(value, AudioMixer::kFullScaleDb) << "a new group is at full scale";
  EXPECT_FALSE(mixer->SetFloat("Background", NAN));
  EXPECT_FALSE(mixer->SetFloat("Background", INFINITY));
  EXPECT_TRUE(mixer->SetFloat("Background", -80.0f));
  ASSERT_TRUE(mixer->GetFloat("Background", value));
  EXPECT_FLOAT_EQ(value, -80.0f);
}

TEST(AudioMixerTest, GroupsAndParametersAreRefusedWhenAmbiguous) {
  auto mixer = GameMixer();
  EXPECT_FALSE(mixer->AddGroup("Music")) << "taken";
  EXPECT_FALSE(mixer->AddGroup("Master"));
  EXPECT_FALSE(mixer->AddGroup("Voices", "NoSuchParent"));
  EXPECT_FALSE(mixer->AddGroup(""));
  // A refused AddGroup must leave nothing behind, or a later add under a correct parent would find
  // the name taken.
  EXPECT_FALSE(mixer->HasGroup("Voices"));
  EXPECT_FALSE(mixer->ExposeVolume("Background", "Effects")) << "taken";
  EXPECT_FALSE(mixer->ExposeVolume("Voices", "NoSuchGroup"));
  float value = 0.0f;
  EXPECT_FALSE(mixer->GetFloat("Voices", value));
}

TEST(AudioMixerTest, PlusTwentyDecibelsIsFullScaleAndMinusEightySilence) {
  // The gain is 10^((db - 20) / 20): 13.9794 dB gives 10^(-0.301) = 0.5 and 0 dB gives 0.1. Above
  // 20 dB it stays at 1. At -80 dB the formula would give 0.00001, but from there down it is cut
  // to 0, as it is for NaN.
  const struct {
    float db;
    float gain;
  } rows[] = {{20.0f, 1.0f},   {40.0f, 1.0f},  {13.9794f, 0.5f}, {0.0f, 0.1f}, {-20.0f, 0.01f},
              {-60.0f, 1e-4f}, {-80.0f, 0.0f}, {-200.0f, 0.0f},  {NAN, 0.0f}};
  // The tolerance is mostly relative, because the gains span four powers of ten. The fixed 1e-7
  // serves the zero rows and is still small enough to tell silence from the 0.00001 that the
  // formula gives at -80 dB.
  for (const auto& row : rows)
    EXPECT_NEAR(AudioMixer::DecibelsToGain(row.db), row.gain, 1e-4f * row.gain + 1e-7f)
        << row.db << " dB";
  EXPECT_GT(AudioMixer::DecibelsToGain(-79.9f), 0.0f) << "silence only from -80 dB on";
}

TEST(AudioMixerTest, AGroupIsHeardThroughEveryGroupAboveIt) {
  auto mixer = GameMixer();
  ASSERT_TRUE(mixer->AddGroup("Footsteps", "Effects"));
  // Gains multiply up the chain: Footsteps is at full scale itself, so it is heard at 1 * 0.5 *
  // 0.1 = 0.05. Music has only the master above it and gets 0.1.
  mixer->SetFloat("EffectSound", 13.9794f);  // half
  mixer->SetFloat("MasterSound", 0.0f);      // a tenth
  EXPECT_NEAR(mixer->Gain("Footsteps"), 0.05f, 1e-5f);
  EXPECT_NEAR(mixer->Gain("Effects"), 0.05f, 1e-5f);
  EXPECT_NEAR(mixer->Gain("Music"), 0.1f, 1e-5f);
  EXPECT_NEAR(mixer->Gain("NoSuchGroup"), 0.1f, 1e-5f)
      << "an unknown group plays through the master";
  mixer->SetFloat("MasterSound", AudioMixer::kSilenceDb);
  EXPECT_FLOAT_EQ(mixer->Gain("Music"), 0.0f);
}

TEST_F(SoundSourceTest, ASourceIsScaledByItsOutputGroupOrBypassesTheMixer) {
  auto mixer = GameMixer();
  mixer->SetFloat("EffectSound", 13.9794f);
  SoundSource& effect = MakeSource();
  effect.outputMixer = mixer;
  effect.mixerGroup = "Effects";
  SoundSource& music = MakeSource();
  music.outputMixer = mixer;
  music.mixerGroup = "Music";
  SoundSource& loose = MakeSource();
  loose.mixerGroup = "Effects";  // no mixer: the group means nothing
  effect.PlayOnce(coin);
  // Changed between two shots from the same source. The first stays recorded at 0.5 and the second
  // at 0, so the mixer's gain is read when a sound starts, while Music is not affected by the
  // Effects parameter.
  mixer->SetFloat("EffectSound", AudioMixer::kSilenceDb);
  effect.PlayOnce(coin);
  music.PlayOnce(coin);
  loose.PlayOnce(coin);
  ASSERT_EQ(backend->played().size(), 4u);
  EXPECT_NEAR(backend->played()[0].volume, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(backend->played()[1].volume, 0.0f);
  EXPECT_FLOAT_EQ(backend->played()[2].volume, 1.0f);
  EXPECT_FLOAT_EQ(backend->played()[3].volume, 1.0f);
}

TEST_F(SoundSourceTest, EverySoundStartedIsAnnouncedWithItsGroupAndVolumes) {
  auto mixer = GameMixer();
  mixer->SetFloat("MasterSound", 13.9794f);
  SoundSource& music = MakeSource();
  music.sceneObject().setName("Music");
  music.outputMixer = mixer;
  music.mixerGroup = "Music";
  music.clip = MakeClip("Theme", 4.0f);
  music.loop = true;
  music.volume = 0.8f;
  SoundSource& silent = MakeSource(false);
  // Declared before the connection, so the listener is gone before the vector it fills.
  std::vector<SoundSource::Played> heard;
  const Connection connection =
      SoundSource::played().Connect([&](const SoundSource::Played& p) { heard.push_back(p); });
  // Two volumes are announced. volume is the source's own times the scale, 0.8 for Play and 0.8 *
  // 0.5 = 0.4 for the one-shot. heardVolume also takes in the mixer and the listener: 0.8 * 0.5 *
  // 0.5 = 0.2.
  MasterVolume::setVolume(0.5f);
  music.Play();
  music.PlayOnce(coin, 0.5f);
  silent.PlayOnce(coin);  // an inactive source starts nothing, so says nothing

  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].source, "Music");
  EXPECT_EQ(heard[0].clip, "Theme");
  EXPECT_EQ(heard[0].mixerGroup, "Music");
  EXPECT_FLOAT_EQ(heard[0].volume, 0.8f);
  EXPECT_NEAR(heard[0].heardVolume, 0.8f * 0.5f * 0.5f, 1e-4f);
  EXPECT_TRUE(heard[0].loop);
  EXPECT_FALSE(heard[0].oneShot);
  EXPECT_TRUE(heard[0].started);
  EXPECT_EQ(heard[1].clip, "Coin");
  EXPECT_FLOAT_EQ(heard[1].volume, 0.4f);
  EXPECT_TRUE(heard[1].oneShot);
  EXPECT_FALSE(heard[1].loop);
}

// --- Encoding -------------------------------------------------------------------------------

TEST(AudioClipEncode, AWaveFileReadsBackAsTheSameClip) {
  AudioClip clip;
  clip.frequency = 22050;
  clip.channels = 2;
  clip.samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};  // odd values show byte order
  const std::vector<std::uint8_t> bytes = clip.EncodeWav();
  // A 44-byte header and two bytes per sample: 8 samples, or 4 stereo frames, make 60 bytes.
  EXPECT_EQ(bytes.size(), 44u + clip.samples.size() * 2);
  const auto decoded = AudioClip::DecodeWav(bytes, "Back");
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->frequency, 22050);
  EXPECT_EQ(decoded->channels, 2);
  // Compared exactly, without a tolerance: 16-bit samples need no conversion, so both extremes,
  // 32767 and -32768, must survive the round trip.
  EXPECT_EQ(decoded->samples, clip.samples);
  EXPECT_EQ(clip.EncodeWav(), bytes) << "the same bytes every time";

  AudioClip empty;
  EXPECT_TRUE(empty.EncodeWav().empty());
  // This copy still has its samples, so the empty result must come from the channel count and not
  // from a lack of sound.
  AudioClip noChannels = clip;
  noChannels.channels = 0;
  EXPECT_TRUE(noChannels.EncodeWav().empty());
}

}  // namespace
}  // namespace hr
