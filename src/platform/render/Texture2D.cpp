// SPDX-License-Identifier: MIT
#include "platform/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/engine/QuietStderr.h"

namespace hr {
namespace {

// Keeps an RGBA8 image as one tightly packed byte vector and moves it to and from encoded files
// through SDL. Pixel access converts between float colours and bytes, with all addressing done by
// Offset. Encoding lends the pixels to an SDL surface and collects the PNG in a growing memory
// stream; decoding lets SDL_image read the bytes, converts the result to R, G, B, A order and
// copies it row by row. The vector's length has to stay width x height x 4, since these methods
// index it without checking it again.
constexpr int kChannels = 4;

int ClampSide(int side) {
  return std::clamp(side, 0, Texture2D::kMaxSide);
}

// Rounds to the nearest step rather than cutting off: 0.5 gives 127.5 and so 128. A byte that went
// through ToChannel comes back unchanged.
std::uint8_t ToByte(float channel) {
  if (!(channel > 0.0f)) return 0;  // also NaN
  if (channel >= 1.0f) return 255;
  return static_cast<std::uint8_t>(std::lround(channel * 255.0f));
}

float ToChannel(std::uint8_t byte) {
  return static_cast<float>(byte) / 255.0f;
}

// SDL_RWFromMem needs a buffer of known size, and the size of a PNG is not known up front, so
// the encoder writes through this stream into a growing vector.
struct GrowingBuffer {
  std::vector<std::uint8_t> bytes;
  // May lie beyond the end of bytes after a seek; the next write fills the gap with zeros.
  std::size_t position = 0;
};

GrowingBuffer& BufferOf(SDL_RWops* rw) {
  return *static_cast<GrowingBuffer*>(rw->hidden.unknown.data1);
}

// The stream only points at the buffer, so the buffer must outlive it. Closing the stream frees
// the SDL_RWops and leaves the bytes to the caller.
SDL_RWops* OpenWriter(GrowingBuffer& buffer) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &buffer;
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(BufferOf(self).bytes.size());
  };
  rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    GrowingBuffer& b = BufferOf(self);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.position)
                                                : static_cast<Sint64>(b.bytes.size());
    // SDL_SetError returns -1, which is what a failed seek must answer; the position is left as it
    // was.
    if (base + offset < 0) return SDL_SetError("seek before the start");
    b.position = static_cast<std::size_t>(base + offset);
    return base + offset;
  };
  // Write-only: zero objects read tells SDL of an end or an error.
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    GrowingBuffer& b = BufferOf(self);
    const std::size_t total = size * count;
    // Grows only when the write passes the end, so that writing after a seek back overwrites in
    // place. With 10 bytes held, 4 bytes written at position 8 make the size 12.
    if (b.bytes.size() < b.position + total) b.bytes.resize(b.position + total);
    std::memcpy(b.bytes.data() + b.position, data, total);
    b.position += total;
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

// The pixel count uses the clamped members, not the arguments, and so relies on width_ and height_
// being declared before pixels_. A negative side becomes 0 and gives an empty image; otherwise the
// image starts as transparent black.
Texture2D::Texture2D(int width, int height, std::string name)
    : width_(ClampSide(width)),
      height_(ClampSide(height)),
      name_(std::move(name)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * kChannels, 0) {
}

// Expects coordinates inside the image; callers clamp or reject first. In an image 10 wide, (3, 2)
// is at (2 * 10 + 3) * 4 = 92. Widened before multiplying, so that the sum is not done in int.
std::size_t Texture2D::Offset(int x, int y) const {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)) *
         kChannels;
}

Color Texture2D::GetPixel(int x, int y) const {
  // Must come before the clamps: with a side of 0 their upper bound would be -1, below the lower
  // one, which std::clamp does not allow.
  if (width_ == 0 || height_ == 0) return colors::kClear;
  const std::uint8_t* p =
      pixels_.data() + Offset(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
  return {ToChannel(p[0]), ToChannel(p[1]), ToChannel(p[2]), ToChannel(p[3])};
}

void Texture2D::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = pixels_.data() + Offset(x, y);
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
}

void Texture2D::Fill(Color color) {
  const std::uint8_t rgba[kChannels] = {ToByte(color.r), ToByte(color.g), ToByte(color.b),
                                        ToByte(color.a)};
  for (std::size_t i = 0; i < pixels_.size(); i += kChannels)
    std::memcpy(pixels_.data() + i, rgba, kChannels);
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  if (pixels_.empty()) return {};
  // The surface only borrows the pixels; the encoder never writes to them.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_, height_,
                                         32, width_ * kChannels, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return {};
  GrowingBuffer png;
  SDL_RWops* out = OpenWriter(png);
  // The 1 hands the stream to SDL_image, which closes it whether or not the save succeeds, so it
  // is not freed here.
  const bool ok = out && IMG_SavePNG_RW(surface, out, 1) == 0;
  SDL_FreeSurface(surface);
  if (!ok) return {};
  return std::move(png.bytes);
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> bytes,
                                             std::string name) {
  // SDL takes the length as an int, so a longer input is refused before the cast.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!in) return nullptr;
  // SDL_image 2.6 leaks a few bytes on an SVG that it cannot size; the resource library
  // remembers a damaged file, so each one costs that once. The decoders' own complaints
  // ("libpng error: IHDR: CRC error") name no file; the game's own message does.
  SDL_Surface* loaded = nullptr;
  {
    const QuietStderr quiet(true);
    // The 1 makes SDL_image close the stream on failure too.
    loaded = IMG_Load_RW(in, 1);
  }
  if (!loaded) return nullptr;
  // RGBA32 means the byte order R, G, B, A in memory on any endianness, which is the layout
  // pixels_ keeps.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return nullptr;
  // Refused rather than left to the constructor, which would clamp the sides and leave a buffer
  // too small for the rows copied below.
  if (rgba->w > kMaxSide || rgba->h > kMaxSide) {
    SDL_FreeSurface(rgba);
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>(rgba->w, rgba->h, std::move(name));
  const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * kChannels;
  SDL_LockSurface(rgba);
  const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
  // Row by row, because a surface's pitch may include padding that pixels_ does not have.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(texture->pixels_.data() + y * rowBytes, source + y * rgba->pitch, rowBytes);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return texture;
}

}  // namespace hr
