// SPDX-License-Identifier: MIT
// The stand-in for a sound device that opens after the first frame: what still sounds when the
// device comes is handed to it, what ended or was stopped is not, and afterwards every call goes
// through under the stand-in's own voice numbers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/LateAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"

namespace hr {
namespace {

std::shared_ptr<AudioClip> Clip(std::string name, float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->frequency = 1000;
  clip->samples.assign(static_cast<std::size_t>(seconds * 1000), 0);
  return clip;
}

PlayRequest Request(const std::shared_ptr<AudioClip>& clip, bool loop) {
  PlayRequest request;
  request.clip = clip;
  request.loop = loop;
  return request;
}

TEST(LateAudioBackendTest, TheDeviceGetsWhatStillSoundsAndThenEveryCall) {
  Engine engine;  // the clocks a voice's length is measured on
  LateAudioBackend late;
  late.SetListenerVolume(0.4f);
  late.Suspend(true);
  const VoiceId music = late.Play(Request(Clip("Music", 5.0f), true));
  const VoiceId click = late.Play(Request(Clip("Click", 0.05f), false));
  const VoiceId stopped = late.Play(Request(Clip("Stopped", 5.0f), false));
  const VoiceId chime = late.Play(Request(Clip("Chime", 2.0f), false));
  late.Stop(stopped);
  EXPECT_TRUE(late.IsPlaying(music));
  EXPECT_FALSE(late.IsPlaying(stopped));
  engine.RunFrames(6);  // 0.1 s: the click is over, the chime still rings
  EXPECT_FALSE(late.IsPlaying(click));
  EXPECT_TRUE(late.IsPlaying(chime));

  auto device = std::make_shared<NullAudioBackend>();
  late.Attach(device);
  ASSERT_EQ(device->played().size(), 2u);
  EXPECT_EQ(device->played()[0].clip, "Music");
  EXPECT_TRUE(device->played()[0].loop);
  EXPECT_EQ(device->played()[1].clip, "Chime");
  EXPECT_FLOAT_EQ(device->listenerVolume(), 0.4f);
  EXPECT_TRUE(late.IsPlaying(music));
  EXPECT_FALSE(late.IsPlaying(click));

  late.Stop(music);
  EXPECT_FALSE(late.IsPlaying(music));
  EXPECT_TRUE(late.IsPlaying(chime));
  const VoiceId ping = late.Play(Request(Clip("Ping", 1.0f), false));
  EXPECT_NE(ping, 0u);
  EXPECT_NE(ping, music) << "numbers are never given twice";
  EXPECT_EQ(device->played().back().clip, "Ping");
  EXPECT_TRUE(late.IsPlaying(ping));
  late.StopAll();
  EXPECT_FALSE(late.IsPlaying(ping));
  EXPECT_FALSE(late.IsPlaying(chime));

  late.Attach(std::make_shared<NullAudioBackend>());  // ignored: the device stays
  late.Play(Request(Clip("Late", 1.0f), false));
  EXPECT_EQ(device->played().back().clip, "Late");
}

TEST(LateAudioBackendTest, WithoutADeviceItStaysSilentAndForgetsEndedVoices) {
  Engine engine;
  LateAudioBackend late;
  late.Attach(nullptr);  // no device could be opened: the null backend stands in for good
  EXPECT_TRUE(late.attached());
  // Many one-shots that nobody stops: their numbers go once they are over.
  for (std::size_t i = 0; i < 3 * LateAudioBackend::kForgetAt; ++i) {
    EXPECT_NE(late.Play(Request(Clip("Ping", 0.01f), false)), 0u);
    engine.RunFrames(1);
  }
  const VoiceId last = late.Play(Request(Clip("Ping", 0.01f), false));
  EXPECT_TRUE(late.IsPlaying(last));
}

}  // namespace
}  // namespace hr
