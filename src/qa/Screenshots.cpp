// SPDX-License-Identifier: MIT
#include "qa/Screenshots.h"

#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files/OutputFile.h"
#include "platform/render/GlFrameCapture.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GlUiRenderer.h"

namespace fs = std::filesystem;

// Captures the engine's picture as a texture and saves it as a PNG file. Capture makes the frame
// capture on first use and keeps it for later calls; Save builds on it, then encodes and writes.
// Save and CheckTarget return the reason for a failure as text.
Screenshots::Screenshots() = default;
Screenshots::~Screenshots() = default;

std::shared_ptr<hr::Texture2D> Screenshots::Capture(hr::Engine& engine, glm::ivec2 size,
                                                    std::string& error) {
  if (!capture_ && unavailable_.empty()) {
    capture_ = hr::GlFrameCapture::Create(&hr::GlUiRenderer::Create, unavailable_);
    // An empty reason would read as "not tried yet" and make every later call attempt the creation
    // again.
    if (!capture_ && unavailable_.empty()) unavailable_ = "no reason given";
  }
  if (!capture_) {
    error = "no OpenGL context can be made here: " + unavailable_;
    return nullptr;
  }
  // One bad side replaces both: 800 by 0 becomes the full screen size.
  if (size.x <= 0 || size.y <= 0) size = {hr::Screen::width(), hr::Screen::height()};
  return capture_->Capture(engine, size, error);
}

std::string Screenshots::Save(hr::Engine& engine, const fs::path& out, glm::ivec2 size) {
  std::string error;
  const std::shared_ptr<hr::Texture2D> picture = Capture(engine, size, error);
  if (!picture) return error;
  const std::vector<std::uint8_t> png = picture->EncodeToPNG();
  if (png.empty()) return "the picture cannot be encoded as PNG";
  return hr::OutputFile::WriteWhole(
      out, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

std::string Screenshots::CheckTarget(const fs::path& out) {
  if (std::string why = hr::OutputFile::Check(out); !why.empty()) return why;
  // A picture is a file to look at later: on a terminal or into a pipe it is only noise.
  std::error_code error;
  const fs::file_status status = fs::status(out, error);
  // A target that does not exist yet passes, since the picture will create it.
  if (fs::exists(status) && !fs::is_regular_file(status))
    return "it is not a plain file (a device or a pipe)";
  return {};
}
