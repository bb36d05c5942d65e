// SPDX-License-Identifier: MIT
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace hr {
namespace {

// Turns WAV bytes into 16-bit PCM clips and back. DecodeWav lets SDL parse the file, converts the
// samples to the machine's 16-bit format at the same rate and channel count, and copies whole
// frames into a new clip. EncodeWav writes the header and samples byte by byte, so its output does
// not depend on the machine's byte order. Both refuse more channels than this limit.
constexpr int kMaxChannels = 8;
constexpr std::uint32_t kPcmFormat = 1;
constexpr std::uint32_t kBitsPerSample = 16;
constexpr std::size_t kWavHeaderBytes = 44;

// Lowest byte first: 0x1234 in 2 bytes becomes 34 12.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The array of 5 is four letters and the terminating zero, which is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  out.insert(out.end(), tag, tag + 4);
}

// SDL hands back its own buffer; this frees it whichever way we leave.
struct WavBuffer {
  Uint8* data = nullptr;
  Uint32 length = 0;
  ~WavBuffer() { SDL_FreeWAV(data); }
};

}  // namespace

int AudioClip::sampleFrames() const {
  // Whole frames, rounded down: 7 samples in 2 channels are 3 frames. Without channels it is 0,
  // not a division by zero.
  return channels > 0 ? static_cast<int>(samples.size() / static_cast<std::size_t>(channels)) : 0;
}

float AudioClip::length() const {
  return frequency > 0 ? static_cast<float>(sampleFrames()) / static_cast<float>(frequency) : 0.0f;
}

// Needs no SDL_Init: loading and converting are plain computations in SDL.
std::shared_ptr<AudioClip> AudioClip::DecodeWav(std::span<const std::uint8_t> bytes,
                                                std::string name) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!in) return nullptr;
  SDL_AudioSpec audioFormat{};
  WavBuffer wav;
  // The 1 makes SDL close `in`, on failure as well, so no path here has to.
  if (!SDL_LoadWAV_RW(in, 1, &audioFormat, &wav.data, &wav.length)) return nullptr;
  if (audioFormat.channels < 1 || audioFormat.channels > kMaxChannels || audioFormat.freq <= 0)
    return nullptr;

  SDL_AudioCVT cvt;
  const int needed =
      SDL_BuildAudioCVT(&cvt, audioFormat.format, audioFormat.channels, audioFormat.freq,
                        AUDIO_S16SYS, audioFormat.channels, audioFormat.freq);
  // Negative is an error, 0 means the data already has the wanted format, and 1 means it must be
  // converted.
  if (needed < 0) return nullptr;
  // SDL converts in place, so the buffer needs room for the largest intermediate step, len_mult
  // times the input.
  std::vector<Uint8> buffer(static_cast<std::size_t>(wav.length) *
                            static_cast<std::size_t>(needed ? cvt.len_mult : 1));
  if (wav.length > 0) std::memcpy(buffer.data(), wav.data, wav.length);
  std::size_t converted = wav.length;
  if (needed) {
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(wav.length);
    if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
    // The converted length can differ from the input's: 8-bit samples double in size.
    converted = static_cast<std::size_t>(cvt.len_cvt);
  }

  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->frequency = audioFormat.freq;
  clip->channels = audioFormat.channels;
  // A trailing partial frame is not a sound; drop it.
  const std::size_t frameBytes =
      sizeof(std::int16_t) * static_cast<std::size_t>(audioFormat.channels);
  // With 2 channels a frame is 4 bytes, so 10 bytes give 2 frames, or 4 samples.
  clip->samples.resize(converted / frameBytes * audioFormat.channels);
  std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(std::int16_t));
  return clip;
}

std::vector<std::uint8_t> AudioClip::EncodeWav() const {
  const std::size_t dataBytes = samples.size() * sizeof(std::int16_t);
  // The sizes in the header are 32-bit, so data that would overflow them is refused.
  if (samples.empty() || channels < 1 || channels > kMaxChannels || frequency <= 0 ||
      dataBytes > UINT32_MAX - kWavHeaderBytes)
    return {};
  const auto channelCount = static_cast<std::uint32_t>(channels);
  const std::uint32_t frameBytes = channelCount * kBitsPerSample / 8;
  std::vector<std::uint8_t> out;
  out.reserve(kWavHeaderBytes + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 8 bytes of samples give 36 + 8 = 44.
  PutLittleEndian(out, static_cast<std::uint32_t>(kWavHeaderBytes - 8 + dataBytes), 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLittleEndian(out, 16, 4);  // the size of a plain PCM format chunk
  PutLittleEndian(out, kPcmFormat, 2);
  PutLittleEndian(out, channelCount, 2);
  PutLittleEndian(out, static_cast<std::uint32_t>(frequency), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(frequency) * frameBytes, 4);
  PutLittleEndian(out, frameBytes, 2);
  PutLittleEndian(out, kBitsPerSample, 2);
  PutTag(out, "data");
  PutLittleEndian(out, static_cast<std::uint32_t>(dataBytes), 4);
  for (std::int16_t sample : samples) PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
  return out;
}

}  // namespace hr
