// SPDX-License-Identifier: MIT
#include "tools/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = SoundSynth::kFrequency;

constexpr float kClickSeconds = 0.07f;
constexpr float kClickPeak = 0.7f;
constexpr float kOpenBoxSeconds = 1.0f;
constexpr float kOpenBoxPeak = 0.75f;
constexpr float kEdgeFadeSeconds = 0.004f;  // no audible click at a one-shot's ends

constexpr float kBeatsPerMinute = 120.0f;
constexpr int kBars = 4;
constexpr int kBeatsPerBar = 4;
constexpr float kMusicPeak = 0.5f;  // leaves room for the UI sounds over it

float Midi(int note) {
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// A fixed-seed linear congruential generator: white noise in -1..1.
class Noise {
 public:
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  std::uint32_t state_ = 0x5eed1234u;
};

// A mix buffer that wraps: for the music loop a note's tail sounds at the loop's start.
class Mix {
 public:
  Mix(float seconds, bool wraps)
      : samples_(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f), wraps_(wraps) {}

  void Add(std::size_t frame, float value) {
    if (wraps_) frame %= samples_.size();
    if (frame < samples_.size()) samples_[frame] += value;
  }
  // A note from `start` seconds, `length` seconds long; `voice` gives its sample at a time.
  template <class Voice>
  void Note(float start, float length, Voice voice) {
    const auto first = static_cast<std::size_t>(std::lround(start * kRate));
    const auto frames = static_cast<std::size_t>(std::lround(length * kRate));
    for (std::size_t i = 0; i < frames; ++i) Add(first + i, voice(static_cast<float>(i) / kRate));
  }
  void FadeEdges() {
    const auto frames = static_cast<std::size_t>(kEdgeFadeSeconds * kRate);
    for (std::size_t i = 0; i < frames && i < samples_.size(); ++i) {
      const float gain = static_cast<float>(i) / static_cast<float>(frames);
      samples_[i] *= gain;
      samples_[samples_.size() - 1 - i] *= gain;
    }
  }
  std::shared_ptr<hr::AudioClip> ToClip(const char* name, float peak) const {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    const float gain = loudest > 0.0f ? peak / loudest : 0.0f;
    auto clip = std::make_shared<hr::AudioClip>();
    clip->name = name;
    clip->frequency = SoundSynth::kFrequency;
    clip->channels = 1;
    clip->samples.reserve(samples_.size());
    for (float s : samples_)
      clip->samples.push_back(
          static_cast<std::int16_t>(std::lround(std::clamp(s * gain, -1.0f, 1.0f) * 32767.0f)));
    return clip;
  }

 private:
  std::vector<float> samples_;
  bool wraps_;
};

float Decay(float t, float seconds) {
  return std::exp(-t / seconds);
}

float Attack(float t, float seconds) {
  return std::min(1.0f, t / seconds);
}

// A soft plucked tone: a sine with a little of its third and fifth harmonics.
float Pluck(float frequency, float t) {
  const float phase = kTwoPi * frequency * t;
  return std::sin(phase) + 0.3f * std::sin(3.0f * phase) * Decay(t, 0.06f) +
         0.12f * std::sin(5.0f * phase) * Decay(t, 0.03f);
}

// A bell: a sine with an inharmonic partial, as small chimes have.
float Bell(float frequency, float t) {
  const float phase = kTwoPi * frequency * t;
  return std::sin(phase) + 0.35f * std::sin(2.76f * phase) * Decay(t, 0.08f);
}

}  // namespace

std::shared_ptr<hr::AudioClip> SoundSynth::Click() {
  Mix mix(kClickSeconds, false);
  Noise noise;
  mix.Note(0.0f, kClickSeconds, [&](float t) {
    // A fast downward sweep reads as a tap rather than a beep.
    const float frequency = 900.0f + 900.0f * Decay(t, 0.01f);
    const float tone = std::sin(kTwoPi * frequency * t) * Attack(t, 0.001f) * Decay(t, 0.012f);
    return tone + 0.25f * noise.Next() * Decay(t, 0.003f);
  });
  mix.FadeEdges();
  return mix.ToClip("Click", kClickPeak);
}

std::shared_ptr<hr::AudioClip> SoundSynth::OpenBox() {
  Mix mix(kOpenBoxSeconds, false);
  Noise noise;
  mix.Note(0.0f, 0.3f, [&](float t) {
    const float frequency = 60.0f + 90.0f * Decay(t, 0.04f);
    return 0.9f * std::sin(kTwoPi * frequency * t) * Attack(t, 0.002f) * Decay(t, 0.08f) +
           0.3f * noise.Next() * Decay(t, 0.01f);
  });
  // C major, upwards: C6 E6 G6 C7.
  constexpr std::array kChime{84, 88, 91, 96};
  for (std::size_t i = 0; i < kChime.size(); ++i) {
    const float frequency = Midi(kChime[i]);
    mix.Note(0.12f + 0.08f * static_cast<float>(i), 0.75f, [=](float t) {
      return 0.45f * Bell(frequency, t) * Attack(t, 0.003f) * Decay(t, 0.22f);
    });
  }
  mix.FadeEdges();
  return mix.ToClip("Open Box", kOpenBoxPeak);
}

std::shared_ptr<hr::AudioClip> SoundSynth::Music() {
  const float beat = 60.0f / kBeatsPerMinute;
  const float bar = beat * kBeatsPerBar;
  Mix mix(bar * kBars, true);
  Noise noise;
  // I - vi - IV - V in C: root note (MIDI) and the chord's tones above it.
  struct Chord {
    int root;
    std::array<int, 4> tones;
  };
  constexpr std::array<Chord, kBars> kChords{{{48, {60, 64, 67, 72}},
                                              {45, {57, 60, 64, 69}},
                                              {41, {53, 57, 60, 65}},
                                              {43, {55, 59, 62, 67}}}};
  // Arpeggio order over the eight eighths of a bar.
  constexpr std::array kArpeggio{0, 1, 2, 3, 2, 1, 2, 1};
  for (int b = 0; b < kBars; ++b) {
    const Chord& chord = kChords[static_cast<std::size_t>(b)];
    const float barStart = bar * static_cast<float>(b);
    for (int i = 0; i < 8; ++i) {
      const float frequency =
          Midi(chord.tones[static_cast<std::size_t>(kArpeggio[static_cast<std::size_t>(i)])] + 12);
      mix.Note(barStart + beat * 0.5f * static_cast<float>(i), 0.6f, [=](float t) {
        return 0.22f * Pluck(frequency, t) * Attack(t, 0.004f) * Decay(t, 0.16f);
      });
    }
    for (int tone : chord.tones) {
      const float frequency = Midi(tone);
      mix.Note(barStart, bar + 0.3f, [=](float t) {
        const float release = t > bar ? std::max(0.0f, 1.0f - (t - bar) / 0.3f) : 1.0f;
        return 0.06f * std::sin(kTwoPi * frequency * t) * Attack(t, 0.15f) * release;
      });
    }
    for (float offset : {0.0f, 1.5f, 2.0f, 3.0f}) {
      const float frequency = Midi(chord.root);
      mix.Note(barStart + beat * offset, beat * 0.9f, [=](float t) {
        return 0.35f * Pluck(frequency, t) * Attack(t, 0.005f) * Decay(t, 0.25f);
      });
    }
    for (int beatOfBar = 0; beatOfBar < kBeatsPerBar; ++beatOfBar) {
      const float at = barStart + beat * static_cast<float>(beatOfBar);
      if (beatOfBar % 2 == 0)
        mix.Note(at, 0.25f, [](float t) {
          const float frequency = 50.0f + 70.0f * Decay(t, 0.03f);
          return 0.4f * std::sin(kTwoPi * frequency * t) * Attack(t, 0.002f) * Decay(t, 0.07f);
        });
      mix.Note(at + beat * 0.5f, 0.05f,
               [&](float t) { return 0.05f * noise.Next() * Decay(t, 0.012f); });
    }
  }
  return mix.ToClip("Background", kMusicPeak);
}
