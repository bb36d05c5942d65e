// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextRaster.h"

struct _TTF_Font;

namespace hr {

class Image;
class Text;
class Texture2D;
enum class TextAnchor;

// Draws the UI over the GL scene, back to front: images as tinted quads of their rectangle
// (textured by their sprite, cut by their fill), texts through SDL_ttf, and the debug GUI's
// buttons. It lives with the UI model because it reads the layout; the GL renderer runs it as
// its overlay. It needs a current OpenGL 3.3 core context for its whole life. A frame's quads
// go to the GPU in one upload, drawn in runs of quads of the same kind (plain, textured, cut by
// a fill) on the same texture.
class GlUiRenderer final : public RenderBackend {
 public:
  static constexpr const char* kFontPath = TextRaster::kFontPath;
  // A rendered string not drawn for this many frames is dropped (a running timer makes a
  // new string every frame).
  static constexpr std::int64_t kTextCacheFrames = 120;

  // Builds the shaders and buffers in the current context; null, with the reason in
  // `error`, if the driver refuses them. Without the font it still draws, only no text, and
  // says so once in the log.
  static std::unique_ptr<GlUiRenderer> Create(std::string& error);
  ~GlUiRenderer() override;

  void RenderFrame(Engine& engine) override;

  // A text whose size moves (a punch, a scale tween) needs a new raster every frame, which a
  // slow phone cannot afford: stepped, a text in motion is drawn from the raster of the
  // nearest size step at or above its own, scaled down to it, and the steps are cached like any
  // raster; at rest it gets its own raster again. Off by default, so that every picture of a
  // moving text is its own raster.
  static constexpr float kSizeStep = 1.125f;  // between two rasters of a text in motion
  void SetStepsMovingText(bool steps) { stepsMovingText_ = steps; }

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
  struct Vertex {
    glm::vec2 position;  // pixels
    glm::vec2 uv;
    Color color;
    glm::vec3 fill;  // method, amount, textured
  };
  // The fragment shaders, by what a quad needs.
  static constexpr std::size_t kPlain = 0;
  static constexpr std::size_t kTextured = 1;
  static constexpr std::size_t kFilled = 2;
  static constexpr std::size_t kShaderKinds = 3;
  struct Program {
    unsigned id = 0;
    int projection = -1;
  };
  // Consecutive quads of one shader on one texture.
  struct Run {
    std::size_t shader = kPlain;
    unsigned texture = 0;
    std::size_t first = 0;  // vertices
    std::size_t count = 0;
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
  // The size a text was last drawn at, to tell one in motion.
  struct DrawnSize {
    int pixels = 0;
    std::int64_t frame = -1;
  };

  GlUiRenderer() = default;
  std::string Build();

  void DrawImage(const Image& image);
  void DrawText(const Text& text);
  void DrawDebugGui(Engine& engine);
  void DrawLabel(const std::string& text, int pixelSize, const Rect& box, Color color,
                 TextAnchor alignment, bool moving = false);
  bool Moving(const Text& text, int pixelSize);
  // Queues a quad for the frame's single upload.
  void DrawQuad(const Quad& quad);
  void Flush();

  unsigned TextureFor(const std::shared_ptr<Texture2D>& texture);
  const CachedText* TextFor(const TextKey& key);
  void SweepCaches();

  std::array<Program, kShaderKinds> programs_{};
  unsigned quadVao_ = 0;
  unsigned quadVbo_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  std::size_t vertexCapacity_ = 0;  // vertices the buffer holds
  std::unordered_map<const Texture2D*, CachedTexture> textures_;
  std::map<TextKey, CachedText> texts_;
  std::unordered_map<const Text*, DrawnSize> drawnSizes_;
  bool stepsMovingText_ = false;
  _TTF_Font* font_ = nullptr;
  bool ttfStarted_ = false;
  std::int64_t frame_ = 0;
};

}  // namespace hr
