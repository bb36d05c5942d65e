// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace hr {

// What the desktop window remembers between launches.
struct WindowState {
  glm::ivec2 size{0};  // points, the window's inside without its frame, as last windowed
  bool fullscreen = false;
};

// Where the desktop window opens: the size the player left it at, or the largest portrait
// window of the game's own 9:16 that the display's usable area holds, frame and title bar
// included; and the small file that remembers it, apart from the save.
class WindowPlacement final {
 public:
  static constexpr glm::ivec2 kAspect{9, 16};
  // A remembered size outside these bounds (points, either side) is taken for damage.
  static constexpr int kMinSide = 90;
  static constexpr int kMaxSide = 16384;
  static constexpr std::uintmax_t kMaxFileBytes = 4096;

  // The window manager's frame around the window's inside, in points.
  struct Frame {
    int top = 0;  // the title bar and the top border
    int left = 0;
    int bottom = 0;
    int right = 0;
    glm::ivec2 total() const { return {left + right, top + bottom}; }
  };

  WindowPlacement() = delete;

  // The largest 9:16 inside whose window, frame included, fits `usable`; at least one step
  // of 9 x 16 on a display too small for anything.
  static glm::ivec2 FitPortrait(glm::ivec2 usable, const Frame& frame);
  static bool Fits(glm::ivec2 size, glm::ivec2 usable, const Frame& frame);
  // The remembered size while it still fits (a smaller display since, or a changed
  // frame, refits it), else FitPortrait.
  static glm::ivec2 Choose(const std::optional<WindowState>& remembered, glm::ivec2 usable,
                           const Frame& frame);

  // Nothing when the file is missing, unreadable or damaged: the window opens as on a first
  // launch, and the next Save writes a good file over it.
  static std::optional<WindowState> Load(const std::filesystem::path& file);
  // What a file's text holds, or nothing when it is damaged.
  static std::optional<WindowState> Parse(std::string_view text);
  // Writes a new file beside the old one and then replaces it (see OutputFile), so that a
  // crash leaves one or the other whole. False if it could not be written, or may not be: the
  // save and the content are never written over.
  static bool Save(const std::filesystem::path& file, const WindowState& state);
};

}  // namespace hr
