// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string_view>
#include <vector>

// Writes small RIFF/WAVE files in memory, so that decoder and loader tests need no binary
// fixtures.
namespace hr::test {

// Turns float samples into the bytes of a RIFF/WAVE file. EncodeWav converts the samples of a
// WavSpec into a separate buffer first, because both size fields in the header depend on its
// length, then writes the header through the Put helpers and appends the buffer. The helpers emit
// the low byte first by shifting, so integers come out alike on any host. The spec is not checked:
// the caller supplies whole frames.
enum class WavFormat { Pcm8, Pcm16, Float32 };

struct WavSpec {
  WavFormat format = WavFormat::Pcm16;
  int channels = 1;
  int frequency = 22050;
  std::vector<float> samples;  // interleaved, -1..1
};

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
  out.insert(out.end(), tag.begin(), tag.end());
}

inline std::vector<std::uint8_t> EncodeWav(const WavSpec& audioFormat) {
  const int bytesPerSample = audioFormat.format == WavFormat::Pcm8    ? 1
                             : audioFormat.format == WavFormat::Pcm16 ? 2
                                                                      : 4;
  std::vector<std::uint8_t> data;
  for (float s : audioFormat.samples) {
    // NaN ends up as 1, since fmin returns its other argument.
    const float c = std::fmax(-1.0f, std::fmin(1.0f, s));
    if (audioFormat.format == WavFormat::Pcm8) {
      // 8-bit sound is unsigned: -1 gives 0, 0 gives 128 and 1 gives 255.
      data.push_back(static_cast<std::uint8_t>(std::lround(c * 127.5f + 127.5f)));
    } else if (audioFormat.format == WavFormat::Pcm16) {
      // Scaling by 32767 keeps both ends in range: -1 gives -32767.
      PutU16(data,
             static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    } else {
      std::uint32_t bits;
      std::memcpy(&bits, &c, sizeof bits);
      PutU32(data, bits);
    }
  }
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  // Counts all that follows this field: 1000 data bytes give 1036 here and a file of 1044.
  PutU32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size()));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  // The format tag: 3 is IEEE float, 1 is integer PCM.
  PutU16(out, audioFormat.format == WavFormat::Float32 ? 3 : 1);
  PutU16(out, static_cast<std::uint16_t>(audioFormat.channels));
  PutU32(out, static_cast<std::uint32_t>(audioFormat.frequency));
  PutU32(out,
         static_cast<std::uint32_t>(audioFormat.frequency * audioFormat.channels * bytesPerSample));
  PutU16(out, static_cast<std::uint16_t>(audioFormat.channels * bytesPerSample));
  PutU16(out, static_cast<std::uint16_t>(8 * bytesPerSample));
  PutTag(out, "data");
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A mono sine tone.
inline std::vector<float> Tone(float hz, float seconds, int frequency, float amplitude = 0.5f) {
  // Rounding keeps a product just short of a whole number from losing a sample.
  std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * frequency)));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz *
                                      static_cast<float>(i) / static_cast<float>(frequency));
  return samples;
}

}  // namespace hr::test
