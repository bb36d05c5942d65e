// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hr {

// Decoded sound as interleaved 16-bit PCM. Clips are shared assets, not scene objects.
struct AudioClip final {
  std::string name;
  int frequency = 44100;  // sample frames per second
  int channels = 1;
  std::vector<std::int16_t> samples;  // interleaved, `channels` values a frame

  int sampleFrames() const;
  float length() const;  // seconds

  // Decodes a RIFF/WAVE file of any format SDL reads (PCM 8/16/24/32-bit, float, ADPCM),
  // keeping its rate and channels; nullptr if the bytes are not such a file.
  static std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes,
                                              std::string name = {});
  // A 16-bit PCM RIFF/WAVE file of the clip, the same bytes for the same samples; empty for a
  // clip without samples or too long for the format.
  std::vector<std::uint8_t> EncodeWav() const;
};

}  // namespace hr
