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

// The run's effects: lengths in seconds and peaks (full scale 1). Every effect peaks below the
// UI click so that, layered over a button's click and the music, nothing clips; the low ones
// peak higher because the ear hears less of them.
constexpr float kPressSeconds = 0.12f;
constexpr float kPressPeak = 0.55f;
constexpr float kPerfectSeconds = 0.7f;
constexpr float kPerfectPeak = 0.7f;
constexpr float kWrongSeconds = 0.3f;
constexpr float kWrongPeak = 0.55f;
constexpr float kStopSeconds = 0.42f;
constexpr float kStopPeak = 0.75f;
constexpr float kCoinSeconds = 0.32f;
constexpr float kCoinPeak = 0.6f;
constexpr float kWinSeconds = 1.6f;
constexpr float kWinPeak = 0.75f;
constexpr float kLoseSeconds = 1.5f;
constexpr float kLosePeak = 0.7f;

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
  // Fades the last `seconds` out along a half cosine, so that a tail still ringing ends as a
  // release rather than a cut.
  void Release(float seconds) {
    const auto frames = std::min(samples_.size(), static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < frames; ++i) {
      const float left = static_cast<float>(i) / static_cast<float>(frames);  // 0 at the end
      samples_[samples_.size() - 1 - i] *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * left);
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

// A sine whose frequency may change from sample to sample: the phase is summed, so a glide
// stays smooth instead of jumping as sin(2 pi f(t) t) would.
class Glide {
 public:
  // The next sample's phase in radians at `frequency`.
  float Next(float frequency) {
    const float now = phase_;
    phase_ = std::fmod(phase_ + kTwoPi * frequency / kRate, kTwoPi);
    return now;
  }

 private:
  float phase_ = 0.0f;
};

// A mellow brass-like tone: the first six harmonics at 1/n, the upper ones fading sooner, so
// the note opens bright and settles.
float Brass(float frequency, float t) {
  const float phase = kTwoPi * frequency * t;
  float sum = 0.0f;
  for (int n = 1; n <= 6; ++n) {
    const float k = static_cast<float>(n);
    sum += std::sin(k * phase) / k * Decay(t, 0.5f / k);
  }
  return sum;
}

// A soft, hollow tone of odd harmonics, as a triangle wave has.
float Hollow(float phase) {
  return std::sin(phase) + std::sin(3.0f * phase) / 9.0f + std::sin(5.0f * phase) / 25.0f;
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

std::shared_ptr<hr::AudioClip> SoundSynth::Press() {
  Mix mix(kPressSeconds, false);
  Noise noise;
  Glide glide;
  mix.Note(0.0f, kPressSeconds, [&](float t) {
    // E5 that drops a little as it starts: struck wood rather than a beep.
    const float phase = glide.Next(Midi(76) * (1.0f + 0.15f * Decay(t, 0.008f)));
    const float body = std::sin(phase) + 0.25f * std::sin(2.0f * phase) * Decay(t, 0.01f);
    return body * Attack(t, 0.002f) * Decay(t, 0.028f) + 0.15f * noise.Next() * Decay(t, 0.002f);
  });
  mix.Release(0.04f);
  mix.FadeEdges();
  return mix.ToClip("Press", kPressPeak);
}

std::shared_ptr<hr::AudioClip> SoundSynth::Perfect() {
  Mix mix(kPerfectSeconds, false);
  // A5 then E6, with an octave of sparkle over each. The same press plays its tock and the
  // button its click at once, so the chime comes in just after them instead of on top.
  constexpr std::array kNotes{81, 88};
  constexpr float kLeadIn = 0.04f;
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    const float frequency = Midi(kNotes[i]);
    const float ring = 0.14f + 0.08f * static_cast<float>(i);  // the second note rings longer
    const float at = kLeadIn + 0.07f * static_cast<float>(i);
    mix.Note(at, kPerfectSeconds - at, [=](float t) {
      const float sparkle = 0.2f * std::sin(kTwoPi * 2.0f * frequency * t) * Decay(t, 0.05f);
      return (Bell(frequency, t) + sparkle) * Attack(t, 0.002f) * Decay(t, ring);
    });
  }
  mix.Release(0.2f);
  mix.FadeEdges();
  return mix.ToClip("Perfect", kPerfectPeak);
}

std::shared_ptr<hr::AudioClip> SoundSynth::Wrong() {
  Mix mix(kWrongSeconds, false);
  // Two low tones a third of a semitone apart beat against each other; the odd harmonics give
  // the buzz, a one-pole low-pass takes its edge off.
  float smoothed = 0.0f;
  mix.Note(0.0f, kWrongSeconds, [&](float t) {
    const float a = kTwoPi * 147.0f * t;
    const float b = kTwoPi * 150.0f * t;
    const float buzz = Hollow(a) + Hollow(b) + 0.35f * (std::sin(7.0f * a) + std::sin(7.0f * b));
    smoothed += 0.35f * (buzz - smoothed);
    return smoothed * Attack(t, 0.006f) * Decay(t, 0.12f);
  });
  mix.Release(0.08f);
  mix.FadeEdges();
  return mix.ToClip("Wrong", kWrongPeak);
}

std::shared_ptr<hr::AudioClip> SoundSynth::Stop() {
  Mix mix(kStopSeconds, false);
  Noise noise;
  Glide glide;
  float smoothed = 0.0f;
  mix.Note(0.0f, kStopSeconds, [&](float t) {
    // From 110 Hz down towards 42 Hz: a weight that lands.
    const float phase = glide.Next(42.0f + 68.0f * Decay(t, 0.05f));
    const float thud = std::sin(phase) * Attack(t, 0.003f) * Decay(t, 0.11f);
    smoothed += 0.08f * (noise.Next() - smoothed);  // a muffled scuff under it
    return thud + 1.2f * smoothed * Decay(t, 0.03f);
  });
  mix.Release(0.1f);
  mix.FadeEdges();
  return mix.ToClip("Stop", kStopPeak);
}

std::shared_ptr<hr::AudioClip> SoundSynth::Coin() {
  Mix mix(kCoinSeconds, false);
  Glide glide;
  mix.Note(0.0f, kCoinSeconds, [&](float t) {
    // A6, lifted from a little below in the first hundredth of a second.
    const float phase = glide.Next(Midi(93) * (1.0f - 0.03f * Decay(t, 0.01f)));
    const float ping = std::sin(phase) + 0.3f * std::sin(2.0f * phase) * Decay(t, 0.04f) +
                       0.25f * std::sin(2.76f * phase) * Decay(t, 0.02f);
    return ping * Attack(t, 0.001f) * Decay(t, 0.09f);
  });
  mix.Release(0.1f);
  mix.FadeEdges();
  return mix.ToClip("Coin", kCoinPeak);
}

std::shared_ptr<hr::AudioClip> SoundSynth::Win() {
  Mix mix(kWinSeconds, false);
  Noise noise;
  // C5 E5 G5 short, then a held C major chord with C6 on top.
  constexpr std::array kRise{72, 76, 79};
  constexpr float kStep = 0.11f;
  for (std::size_t i = 0; i < kRise.size(); ++i) {
    const float frequency = Midi(kRise[i]);
    mix.Note(kStep * static_cast<float>(i), 0.2f, [=](float t) {
      return 0.75f * Brass(frequency, t) * Attack(t, 0.008f) * Decay(t, 0.07f);
    });
  }
  const float held = kStep * static_cast<float>(kRise.size());
  const float holdFor = kWinSeconds - held;
  for (int note : {72, 76, 79, 84}) {
    const float frequency = Midi(note);
    const float weight = note == 84 ? 0.5f : 0.3f;
    mix.Note(held, holdFor, [=](float t) {
      // A slow vibrato and a long fade: a held note, not an organ.
      const float vibrato = 1.0f + 0.004f * std::sin(kTwoPi * 5.5f * t) * Attack(t, 0.25f);
      return weight * Brass(frequency * vibrato, t) * Attack(t, 0.012f) * Decay(t, 0.45f);
    });
  }
  mix.Note(held, 0.9f,
           [=](float t) { return 0.25f * Bell(Midi(96), t) * Attack(t, 0.002f) * Decay(t, 0.3f); });
  mix.Note(held, 0.5f, [&](float t) { return 0.06f * noise.Next() * Decay(t, 0.12f); });
  mix.Release(0.3f);
  mix.FadeEdges();
  return mix.ToClip("Win", kWinPeak);
}

std::shared_ptr<hr::AudioClip> SoundSynth::Lose() {
  Mix mix(kLoseSeconds, false);
  // C5, A flat 4, F4, then E4 held and sagging a semitone as it fades.
  constexpr std::array kFall{72, 68, 65};
  constexpr float kStep = 0.2f;
  for (std::size_t i = 0; i < kFall.size(); ++i) {
    const float frequency = Midi(kFall[i]);
    mix.Note(kStep * static_cast<float>(i), 0.3f, [=](float t) {
      return Hollow(kTwoPi * frequency * t) * Attack(t, 0.01f) * Decay(t, 0.12f);
    });
  }
  const float last = kStep * static_cast<float>(kFall.size());
  Glide glide;
  mix.Note(last, kLoseSeconds - last, [&](float t) {
    const float sag = std::pow(2.0f, -1.0f / 12.0f * std::min(1.0f, t / 0.8f));
    const float vibrato = 1.0f + 0.006f * std::sin(kTwoPi * 4.5f * t);
    return Hollow(glide.Next(Midi(64) * sag * vibrato)) * Attack(t, 0.015f) * Decay(t, 0.35f);
  });
  mix.Release(0.3f);
  mix.FadeEdges();
  return mix.ToClip("Lose", kLosePeak);
}
