// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/Rect.h"

struct _TTF_Font;

namespace hr {

class Image;
class Text;
class Texture2D;
enum class TextAnchor;

// Draws the UI over the GL scene, back to front: images as tinted quads of their rectangle
// (textured by their sprite, cut by their fill), texts through SDL_ttf, and the debug GUI's
// buttons. It lives with the UI model because it reads the layout; the GL renderer runs it as
// its overlay. It needs a current OpenGL 3.3 core context for its whole life.
class GlUiRenderer final : public RenderBackend {
 public:
  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // A rendered string not drawn for this many frames is dropped (a running timer makes a
  // new string every frame).
  static constexpr std::int64_t kTextCacheFrames = 120;

  // Builds the shaders and buffers in the current context; null, with the reason in
  // `error`, if the driver refuses them. Without the font it still draws, only no text, and
  // says so once in the log.
  static std::unique_ptr<GlUiRenderer> Create(std::string& error);
  ~GlUiRenderer() override;

  void RenderFrame(Engine& engine) override;

  // Live GL textures, for tests of the caches.
  std::size_t cachedTextures() const { return textures_.size(); }
  std::size_t cachedTexts() const { return texts_.size(); }

 private:
  enum class Fill { None, Horizontal, Vertical, Radial360 };
  struct Quad {
    Rect screen;  // pixels, top left
    Color color{1.0f};
    unsigned texture = 0;  // 0: untextured
    Fill fill = Fill::None;
    float fillAmount = 1.0f;
  };
  struct CachedTexture {
    std::weak_ptr<const Texture2D> source;
    unsigned id = 0;
  };
  // text, pixel size, wrap width in pixels, centred lines
  using TextKey = std::tuple<std::string, int, int, bool>;
  struct CachedText {
    unsigned id = 0;
    glm::ivec2 size{0};  // pixels
    std::int64_t lastUsed = 0;
  };

  GlUiRenderer() = default;
  std::string Build();

  void DrawImage(const Image& image);
  void DrawText(const Text& text);
  void DrawDebugGui(Engine& engine);
  void DrawLabel(const std::string& text, int pixelSize, const Rect& box, Color color,
                 TextAnchor alignment);
  void DrawQuad(const Quad& quad);

  unsigned TextureFor(const std::shared_ptr<Texture2D>& texture);
  const CachedText* TextFor(const TextKey& key);
  void SweepCaches();

  unsigned program_ = 0;
  unsigned quadVao_ = 0;
  unsigned quadVbo_ = 0;
  int projectionUniform_ = -1;
  int colorUniform_ = -1;
  int texturedUniform_ = -1;
  int fillMethodUniform_ = -1;
  int fillAmountUniform_ = -1;
  std::unordered_map<const Texture2D*, CachedTexture> textures_;
  std::map<TextKey, CachedText> texts_;
  _TTF_Font* font_ = nullptr;
  bool ttfStarted_ = false;
  std::int64_t frame_ = 0;
};

}  // namespace hr
