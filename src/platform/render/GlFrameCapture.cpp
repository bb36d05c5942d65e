// SPDX-License-Identifier: MIT
#include "platform/render/GlFrameCapture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "platform/render/GlApi.h"
#include "platform/render/GlOffscreenContext.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"

namespace hr {
namespace {

// Draws one frame of an engine into an offscreen framebuffer and returns it as an opaque, top-down
// texture. Create builds the context first, then the renderer and its optional overlay, since both
// make their objects in that context. Capture prepares the target, borrows the global Screen size
// for the draw, resolves, reads back and flips the rows. The target is kept between captures and
// remade when the size changes.
constexpr int kChannels = 4;

// The screen at the picture's size while it is drawn, whatever happens on the way out.
class ScreenSizeFor final {
 public:
  explicit ScreenSizeFor(glm::ivec2 size) : previous_(Screen::width(), Screen::height()) {
    if (size != previous_) Screen::SetSize(size.x, size.y);
  }
  ~ScreenSizeFor() {
    // Compares with the screen as it is now, so a size changed during the draw is put back too.
    if (previous_ != glm::ivec2(Screen::width(), Screen::height()))
      Screen::SetSize(previous_.x, previous_.y);
  }
  ScreenSizeFor(const ScreenSizeFor&) = delete;
  ScreenSizeFor& operator=(const ScreenSizeFor&) = delete;

 private:
  glm::ivec2 previous_;
};

// The largest picture the driver can draw and resolve.
int LargestSide() {
  GLint renderbuffer = 0;
  GLint viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  // The tightest limit counts for both sides: a renderbuffer limit of 16384 with a viewport of
  // 8192 × 16384 gives 8192.
  return std::min({renderbuffer, viewport[0], viewport[1]});
}

}  // namespace

std::unique_ptr<GlFrameCapture> GlFrameCapture::Create(const OverlayFactory& overlay,
                                                       std::string& error) {
  std::unique_ptr<GlFrameCapture> capture(new GlFrameCapture());
  capture->context_ = GlOffscreenContext::Create(error);
  // An early return destroys the half-built capture, so the destructor has to cope with a missing
  // context or renderer.
  if (!capture->context_) return nullptr;
  capture->renderer_ = GlRenderer::Create(error);
  if (!capture->renderer_) return nullptr;
  if (overlay) {
    std::unique_ptr<RenderBackend> ui = overlay(error);
    if (!ui) {
      // A factory may fail without a reason; callers still get a text to show.
      if (error.empty()) error = "the overlay renderer cannot be built";
      return nullptr;
    }
    capture->renderer_->SetOverlay(std::move(ui));
  }
  return capture;
}

GlFrameCapture::~GlFrameCapture() {
  // Every GL object goes while the context is still there.
  if (context_) target_.Delete();
  renderer_.reset();
}

const std::string& GlFrameCapture::rendererName() const {
  return context_->renderer();
}

std::shared_ptr<Texture2D> GlFrameCapture::Capture(Engine& engine, glm::ivec2 size,
                                                   std::string& error) {
  if (size.x < 1 || size.y < 1 || size.x > Texture2D::kMaxSide || size.y > Texture2D::kMaxSide) {
    error = fmt::format("a picture of {} × {} pixels cannot be taken (each side 1 to {})", size.x,
                        size.y, Texture2D::kMaxSide);
    return nullptr;
  }
  if (error = PrepareTarget(size); !error.empty()) return nullptr;
  // GL keeps errors until they are read. Emptying the queue here makes the check after the
  // read-back speak for this capture alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  {
    // The inner scope ends right after the draw, so the screen has its own size again before any
    // of the returns below.
    const ScreenSizeFor screen(size);
    // The scene renderer draws into whatever framebuffer is bound, at the screen's size.
    glBindFramebuffer(GL_FRAMEBUFFER, target_.drawFramebuffer());
    renderer_->RenderFrame(engine);
  }
  // Multisampled pixels cannot be read with glReadPixels, so they are resolved to single samples
  // first.
  target_.Resolve();
  const auto row = static_cast<std::size_t>(size.x) * kChannels;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(size.y));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (const GLenum problem = glGetError(); problem != GL_NO_ERROR) {
    error = fmt::format("the driver failed to draw the frame (OpenGL error 0x{:04x})", problem);
    return nullptr;
  }

  auto picture = std::make_shared<Texture2D>(size.x, size.y);
  std::vector<std::uint8_t>& pixels = picture->pixels();
  // GL returns the bottom row first. For a height of 3, picture row 0 comes from row 2, row 1 from
  // row 1 and row 2 from row 0.
  for (int y = 0; y < size.y; ++y)
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * row,
                bottomUp.data() + static_cast<std::size_t>(size.y - 1 - y) * row, row);
  // A window shows no alpha: what the frame left there is not part of the picture.
  for (std::size_t i = kChannels - 1; i < pixels.size(); i += kChannels) pixels[i] = 255;
  return picture;
}

std::string GlFrameCapture::PrepareTarget(glm::ivec2 size) {
  // Captures of an unchanged size reuse the framebuffer; a new size drops the old one before
  // anything can fail, so the next call starts afresh.
  if (target_.drawFramebuffer() && target_.size() == size) return {};
  target_.Delete();
  if (const int largest = LargestSide(); size.x > largest || size.y > largest)
    return fmt::format("a picture of {} × {} pixels is more than this driver draws ({} a side)",
                       size.x, size.y, largest);
  if (target_.Prepare(size, kSamples)) return {};
  return fmt::format("the driver cannot make a framebuffer of {} × {} pixels", size.x, size.y);
}

}  // namespace hr
