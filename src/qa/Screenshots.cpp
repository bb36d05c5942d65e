// SPDX-License-Identifier: MIT
#include "qa/Screenshots.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "platform/render/GlFrameCapture.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GlUiRenderer.h"

namespace fs = std::filesystem;

namespace {

// Takes pictures of the running game and writes them to disk as PNG. Save asks Capture for the
// frame, encodes it and hands the bytes to WriteWhole; a reason found at one of these steps comes
// back as text, and an empty string means success. Capture makes the OpenGL context on first use
// and keeps either it or the reason for its failure for later calls. CheckTarget needs no instance
// and takes no picture, so a target can be refused before the game runs.
std::string Quoted(const fs::path& path) {
  return path.empty() ? std::string(".") : path.string();
}

// Through a file beside the target, so that a failed write never leaves half a picture where
// an older one was.
std::string WriteWhole(const fs::path& out, const std::vector<std::uint8_t>& bytes) {
  fs::path partial = out;
  partial += ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    if (!file) return fmt::format("cannot write {} ({})", partial.string(), std::strerror(errno));
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what the stream still buffers, so a full disk may show up only here; fail()
    // must be asked afterwards, before the rename can replace the older picture.
    file.close();
    if (file.fail()) {
      std::error_code ignored;
      fs::remove(partial, ignored);
      return fmt::format("cannot write {} in full", partial.string());
    }
  }
  std::error_code error;
  fs::rename(partial, out, error);
  if (!error) return {};
  std::error_code ignored;
  fs::remove(partial, ignored);
  return fmt::format("cannot put the picture in place ({})", error.message());
}

}  // namespace

Screenshots::Screenshots() = default;
Screenshots::~Screenshots() = default;

std::shared_ptr<hr::Texture2D> Screenshots::Capture(hr::Engine& engine, glm::ivec2 size,
                                                    std::string& error) {
  // A non-empty unavailable_ marks an attempt that failed, so the context is not tried again for
  // each picture. That is why a failure without a message is given a text below.
  if (!capture_ && unavailable_.empty()) {
    capture_ = hr::GlFrameCapture::Create(&hr::GlUiRenderer::Create, unavailable_);
    if (!capture_ && unavailable_.empty()) unavailable_ = "no reason given";
  }
  if (!capture_) {
    error = "no OpenGL context can be made here: " + unavailable_;
    return nullptr;
  }
  // One side of zero or less replaces both: {800, 0} gives the full screen size, not a picture 800
  // wide.
  if (size.x <= 0 || size.y <= 0) size = {hr::Screen::width(), hr::Screen::height()};
  return capture_->Capture(engine, size, error);
}

std::string Screenshots::Save(hr::Engine& engine, const fs::path& out, glm::ivec2 size) {
  std::string error;
  const std::shared_ptr<hr::Texture2D> picture = Capture(engine, size, error);
  if (!picture) return error;
  const std::vector<std::uint8_t> png = picture->EncodeToPNG();
  if (png.empty()) return "the picture cannot be encoded as PNG";
  return WriteWhole(out, png);
}

std::string Screenshots::CheckTarget(const fs::path& out) {
  std::error_code error;
  const fs::file_status status = fs::status(out, error);
  if (fs::is_directory(status)) return "it is a folder";
  const bool exists = fs::exists(status);
  if (exists && !fs::is_regular_file(status)) return "it is not a plain file (a device or a pipe)";
  const fs::path folder = out.parent_path();
  // For a bare "shot.png" the parent path is empty, which names no folder, so the working folder
  // is checked.
  const fs::path where = folder.empty() ? fs::path(".") : folder;
  const fs::file_status folderStatus = fs::status(where, error);
  if (!fs::exists(folderStatus)) return fmt::format("the folder {} does not exist", Quoted(folder));
  if (!fs::is_directory(folderStatus)) return fmt::format("{} is not a folder", Quoted(folder));
  // The picture goes in beside the target first, so the folder must take a new file.
  if (::access(where.c_str(), W_OK | X_OK) != 0)
    return fmt::format("cannot write in the folder {} ({})", Quoted(folder), std::strerror(errno));
  if (exists && ::access(out.c_str(), W_OK) != 0)
    return fmt::format("cannot write over it ({})", std::strerror(errno));
  return {};
}
