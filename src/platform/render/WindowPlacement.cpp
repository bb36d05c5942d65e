// SPDX-License-Identifier: MIT
#include "platform/render/WindowPlacement.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

namespace hr {
namespace {

// Chooses the desktop window's size and remembers it in a small JSON file. Load yields a state
// only when the file passes its checks of length, keys, types and side range; Choose takes that
// size if it still fits with the frame, and otherwise computes a 9:16 one. Save writes the same
// three keys that Load looks for.
bool SaneSide(const nlohmann::json& value) {
  if (!value.is_number_integer()) return false;
  const auto side = value.get<std::int64_t>();
  return side >= WindowPlacement::kMinSide && side <= WindowPlacement::kMaxSide;
}

}  // namespace

glm::ivec2 WindowPlacement::FitPortrait(glm::ivec2 usable, const Frame& frame) {
  // A frame larger than the usable area would give negative room, so that counts as 0.
  const glm::ivec2 inside = glm::max(usable - frame.total(), glm::ivec2(0));
  // Whole steps of 9 x 16, so that the canvas scales by the same factor both ways.
  const int steps = std::max(1, std::min(inside.x / kAspect.x, inside.y / kAspect.y));
  // With 1920 x 1040 usable and a title bar of 40, the inside is 1920 x 1000: min(213, 62) = 62
  // steps, so 558 x 992.
  return kAspect * steps;
}

bool WindowPlacement::Fits(glm::ivec2 size, glm::ivec2 usable, const Frame& frame) {
  const glm::ivec2 outside = size + frame.total();
  return outside.x <= usable.x && outside.y <= usable.y;
}

glm::ivec2 WindowPlacement::Choose(const std::optional<WindowState>& remembered, glm::ivec2 usable,
                                   const Frame& frame) {
  if (remembered && Fits(remembered->size, usable, frame)) return remembered->size;
  return FitPortrait(usable, frame);
}

std::optional<WindowState> WindowPlacement::Load(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const std::uintmax_t bytes = std::filesystem::file_size(file, error);
  // Tested before reading, so that an oversized file is never pulled into memory.
  if (error || bytes > kMaxFileBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The false turns exceptions off: broken text gives a discarded value, which fails the object
  // test below.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto width = json.find("width");
  const auto height = json.find("height");
  const auto fullscreen = json.find("fullscreen");
  if (width == json.end() || height == json.end() || fullscreen == json.end()) return std::nullopt;
  if (!SaneSide(*width) || !SaneSide(*height) || !fullscreen->is_boolean()) return std::nullopt;
  return WindowState{{width->get<int>(), height->get<int>()}, fullscreen->get<bool>()};
}

bool WindowPlacement::Save(const std::filesystem::path& file, const WindowState& state) {
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  std::filesystem::path fresh = file;
  // Beside the target, since a rename cannot cross file systems.
  fresh += ".new";
  {
    // The inner scope closes the stream before the rename. If the flush fails, the partial file is
    // removed and the old one stays.
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << nlohmann::json{{"width", state.size.x},
                          {"height", state.size.y},
                          {"fullscreen", state.fullscreen}}
               .dump()
        << '\n';
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(fresh, error);
      return false;
    }
  }
  // A successful rename clears `error`, so a leftover from create_directories does not count as a
  // failure.
  std::filesystem::rename(fresh, file, error);
  if (!error) return true;
  std::filesystem::remove(fresh, error);
  return false;
}

}  // namespace hr
