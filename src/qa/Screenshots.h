// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace hr {
class Engine;
class GlFrameCapture;
class Texture2D;
}  // namespace hr

// Pictures of a headless game, for scripts and the tests that look at the screen: the current
// frame drawn by the window's scene and UI renderers into an offscreen OpenGL context, made on
// the first picture (a run that takes none never starts the video system). Taking a picture
// runs no frame and draws no random number, so a run with pictures plays exactly as one
// without.
class Screenshots final {
 public:
  Screenshots();
  ~Screenshots();
  Screenshots(const Screenshots&) = delete;
  Screenshots& operator=(const Screenshots&) = delete;

  // The frame as a window of `size` pixels would show it (zero: the session's screen), row 0 at
  // the top; null with the reason in `error`.
  std::shared_ptr<hr::Texture2D> Capture(hr::Engine& engine, glm::ivec2 size, std::string& error);
  // Captures and writes the picture to `out` as PNG, whole or not at all (see OutputFile);
  // empty, or why not.
  std::string Save(hr::Engine& engine, const std::filesystem::path& out, glm::ivec2 size);

  // Why a picture cannot be written to `out` (the save or the content, a folder, a device, a
  // missing or read-only folder, a read-only file), or empty. Checked before a script's first
  // frame.
  static std::string CheckTarget(const std::filesystem::path& out);

 private:
  std::unique_ptr<hr::GlFrameCapture> capture_;
  std::string unavailable_;  // why no context could be made, once that is known
};
