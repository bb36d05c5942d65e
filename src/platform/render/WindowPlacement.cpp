// SPDX-License-Identifier: MIT
#include "platform/render/WindowPlacement.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/files/BoundedFile.h"
#include "platform/files/OutputFile.h"

namespace hr {
namespace {

// Picks the size of the desktop window and reads and writes the small JSON file that remembers it.
// Load hands the bounded text to Parse, which accepts it whole or not at all; Choose then takes
// the remembered size if it still fits, or else works out a new one with FitPortrait. Nothing is
// kept between calls, so the caller carries the WindowState from one to the next.
bool SaneSide(const nlohmann::json& value) {
  // A number written with a fraction, such as 1080.0, is refused too.
  if (!value.is_number_integer()) return false;
  const auto side = value.get<std::int64_t>();
  return side >= WindowPlacement::kMinSide && side <= WindowPlacement::kMaxSide;
}

}  // namespace

glm::ivec2 WindowPlacement::FitPortrait(glm::ivec2 usable, const Frame& frame) {
  // A frame larger than the usable area would give negative sides; they count as 0.
  const glm::ivec2 inside = glm::max(usable - frame.total(), glm::ivec2(0));
  // Whole steps of 9 x 16, so that the canvas scales by the same factor both ways.
  const int steps = std::max(1, std::min(inside.x / kAspect.x, inside.y / kAspect.y));
  // With 1440 x 900 usable and a 28 point title bar, 1440 x 872 is left: min(1440 / 9, 872 / 16) =
  // min(160, 54), so 54 steps and a window of 486 x 864.
  return kAspect * steps;
}

bool WindowPlacement::Fits(glm::ivec2 size, glm::ivec2 usable, const Frame& frame) {
  const glm::ivec2 outside = size + frame.total();
  return outside.x <= usable.x && outside.y <= usable.y;
}

glm::ivec2 WindowPlacement::Choose(const std::optional<WindowState>& remembered, glm::ivec2 usable,
                                   const Frame& frame) {
  // The remembered size need not be 9:16; it is kept in whatever shape the player left it.
  if (remembered && Fits(remembered->size, usable, frame)) return remembered->size;
  return FitPortrait(usable, frame);
}

std::optional<WindowState> WindowPlacement::Load(const std::filesystem::path& file) {
  const BoundedFile::Read read = BoundedFile::ReadAll(file, kMaxFileBytes);
  if (!read.ok()) return std::nullopt;
  return Parse(read.bytes);
}

std::optional<WindowState> WindowPlacement::Parse(std::string_view text) {
  // With exceptions turned off, broken text gives a discarded value, which fails the object test
  // below.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto width = json.find("width");
  const auto height = json.find("height");
  const auto fullscreen = json.find("fullscreen");
  if (width == json.end() || height == json.end() || fullscreen == json.end()) return std::nullopt;
  if (!SaneSide(*width) || !SaneSide(*height) || !fullscreen->is_boolean()) return std::nullopt;
  // The narrowing to int loses nothing, as SaneSide has bounded both sides.
  return WindowState{{width->get<int>(), height->get<int>()}, fullscreen->get<bool>()};
}

bool WindowPlacement::Save(const std::filesystem::path& file, const WindowState& state) {
  std::error_code error;
  // A bare file name has no folder to make. The error is not looked at here: the result rests on
  // the write alone.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  const std::string text =
      nlohmann::json{
          {"width", state.size.x}, {"height", state.size.y}, {"fullscreen", state.fullscreen}}
          .dump() +
      '\n';
  // Beside the save, but never over it; its own folder is the one place it may write in, even
  // when a player keeps content there too.
  return OutputFile::WriteWhole(file, text, file.parent_path()).empty();
}

}  // namespace hr
