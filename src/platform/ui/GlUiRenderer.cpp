// SPDX-License-Identifier: MIT
#include "platform/ui/GlUiRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlShader.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace hr {
namespace {

// Draws the UI over the frame as quads in screen pixels. RenderFrame walks the draw order and the
// debug buttons, and every image, text and button ends in DrawQuad, which appends six vertices and
// extends or opens a run; Flush then uploads the vertices once and draws run by run. The order of
// the quads is the order of painting, so nothing sorts them. Textures and rendered strings are
// kept between frames in caches that SweepCaches trims after drawing. The GL context has to be
// current from Create to the destructor.
constexpr int kFontOpenPixels = 32;  // any size: each string sets its own
constexpr int kMaxFontPixels = 512;  // a larger request is a layout mistake
constexpr int kUnwrapped = 0;        // a wrap width: lines break at their newlines alone
constexpr Color kGuiButtonColor{0.15f, 0.15f, 0.18f, 0.85f};
constexpr float kGuiLabelShare = 0.5f;  // label height over button height
constexpr int kMaxGuiLabelPixels = 28;
constexpr int kQuadVertices = 6;  // two triangles

// The attribute locations are the ones Build sets up from Vertex. Colour and fill are flat because
// all six vertices of a quad carry the same values, so there is nothing to interpolate.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aFill;
uniform mat4 uProjection;
out vec2 vUv;
flat out vec4 vColor;
flat out vec3 vFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vFill = aFill;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Most quads are plain or textured; only a cut image needs the fill tests, and a software
// renderer pays for every instruction of the shader on every pixel, so each kind has its own.
constexpr const char* kPlainShader = R"(
flat in vec4 vColor;
out vec4 oColor;
void main() {
  oColor = vColor;
}
)";

constexpr const char* kTexturedShader = R"(
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
  oColor = vColor * texture(uTexture, vUv);
}
)";

// Per quad (flat): the fill method (1 horizontal from the left, 2 vertical from the bottom,
// 3 radial from the bottom, clockwise), the fill amount and whether it is textured. The uv
// origin is the top left of the quad.
constexpr const char* kFilledShader = R"(
in vec2 vUv;
flat in vec4 vColor;
flat in vec3 vFill;
uniform sampler2D uTexture;
out vec4 oColor;
const float kTau = 6.28318530718;
void main() {
  int fillMethod = int(vFill.x + 0.5);
  float fillAmount = vFill.y;
  if (fillMethod == 1 && vUv.x > fillAmount) discard;
  if (fillMethod == 2 && 1.0 - vUv.y > fillAmount) discard;
  if (fillMethod == 3) {
    vec2 p = vec2(vUv.x - 0.5, 0.5 - vUv.y);
    float turn = atan(-p.x, -p.y) / kTau;
    if (turn < 0.0) turn += 1.0;
    if (turn > fillAmount) discard;
  }
  oColor = vFill.z > 0.5 ? vColor * texture(uTexture, vUv) : vColor;
}
)";

// An id of 0 makes a new texture; any other id keeps its name and gets new storage. `rowPixels` is
// the length of a source row in pixels, 0 when the rows are packed at the texture's width.
GLuint UploadTexture(GLuint id, glm::ivec2 size, int rowPixels, const void* rgba) {
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Unpack state belongs to the context, not the texture: left set, it would skew the next upload
  // that expects packed rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // There are no mipmaps, and GL's default minifying filter needs them; without this the texture
  // would be incomplete and not sample its pixels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

// The smallest size of the ladder kSizeStep^n that holds `pixels`.
int SizeStepAbove(int pixels) {
  // Needs `pixels` of at least 1, which DrawLabel ensures. The small subtraction keeps a size that
  // lies exactly on a step from being pushed to the next one by rounding in the logarithms.
  const double steps = std::ceil(std::log(static_cast<double>(pixels)) /
                                     std::log(static_cast<double>(GlUiRenderer::kSizeStep)) -
                                 1e-9);
  const int step =
      static_cast<int>(std::ceil(std::pow(static_cast<double>(GlUiRenderer::kSizeStep), steps)));
  // The lower bound makes sure the raster is only ever shrunk. Near the top the ladder is cut off:
  // for 500 pixels, a step beyond 512 becomes 512. The caller has to cap `pixels` at
  // kMaxFontPixels first, or the bounds would cross.
  return std::clamp(step, pixels, kMaxFontPixels);
}

// A UI element's own scale and that of its parents, which its font grows with too.
float ElementScale(const SceneObject& object) {
  const UiRect* rect = object.Get<UiRect>();
  // No rect, or a height that is zero, negative or not a number, counts as unscaled, which also
  // keeps the division below valid. An element 100 high that covers 150 canvas units gives 1.5.
  if (!rect || !(rect->size().y > 0.0f)) return 1.0f;
  return rect->CanvasRect().height / rect->size().y;
}

// Works in screen pixels with y down, so the top is the smaller y. A text larger than its box
// spills equally on both sides when centred: a box at x 100, 200 wide, with a text 260 wide starts
// at 100 - 30 = 70.
glm::vec2 AlignedCorner(TextAnchor alignment, const Rect& box, glm::vec2 size) {
  const float left = box.x;
  const float centre = box.x + (box.width - size.x) * 0.5f;
  const float top = box.y;
  const float middle = box.y + (box.height - size.y) * 0.5f;
  const float bottom = box.y + box.height - size.y;
  switch (alignment) {
    case TextAnchor::UpperLeft:
      return {left, top};
    case TextAnchor::UpperCenter:
      return {centre, top};
    case TextAnchor::MiddleLeft:
      return {left, middle};
    case TextAnchor::LowerCenter:
      return {centre, bottom};
    case TextAnchor::MiddleCenter:
      break;
  }
  return {centre, middle};
}

// Concerns the lines of a text relative to each other inside its raster; AlignedCorner places the
// raster as a whole.
bool CentresLines(TextAnchor alignment) {
  return alignment != TextAnchor::UpperLeft && alignment != TextAnchor::MiddleLeft;
}

}  // namespace

std::unique_ptr<GlUiRenderer> GlUiRenderer::Create(std::string& error) {
  std::unique_ptr<GlUiRenderer> renderer(new GlUiRenderer());
  error = renderer->Build();
  // Dropping the renderer here runs its destructor, which frees whatever Build had made before it
  // failed.
  if (!error.empty()) return nullptr;
  return renderer;
}

// Returns the shader error, or an empty string on success. A missing font is only logged, since
// images can still be drawn without it.
std::string GlUiRenderer::Build() {
  std::string error;
  // The order has to match kPlain, kTextured and kFilled: DrawQuad stores those in a run and Flush
  // uses them to index programs_.
  const std::array<const char*, kShaderKinds> fragments{kPlainShader, kTexturedShader,
                                                        kFilledShader};
  for (std::size_t kind = 0; kind < kShaderKinds; ++kind) {
    Program& program = programs_[kind];
    program.id = GlShader::Link(kVertexShader, fragments[kind], "UI", error);
    if (!program.id) return error;
    program.projection = glGetUniformLocation(program.id, "uProjection");
    glUseProgram(program.id);
    // The plain shader has no sampler, so its location is -1. The uniform is set on the program in
    // use, and unit 0 is the one Flush activates.
    if (const int texture = glGetUniformLocation(program.id, "uTexture"); texture >= 0)
      glUniform1i(texture, 0);
  }

  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindVertexArray(quadVao_);
  // Must be bound before the attribute pointers are set, because each of them records the buffer
  // bound at that moment. Its storage comes later, in Flush.
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // With a buffer bound, GL reads the pointer argument as a byte offset into it.
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, fill)));
  glBindVertexArray(0);

  ttfStarted_ = TTF_Init() == 0;
  if (ttfStarted_) font_ = TTF_OpenFont(kFontPath, kFontOpenPixels);
  if (!font_)
    Debug::Log(std::string("GlUiRenderer: no UI font (") + kFontPath + ": " + TTF_GetError() +
               "); texts are not drawn");
  return {};
}

GlUiRenderer::~GlUiRenderer() {
  for (const auto& [key, texture] : textures_) glDeleteTextures(1, &texture.id);
  for (const auto& [key, text] : texts_) glDeleteTextures(1, &text.id);
  if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
  if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
  for (const Program& program : programs_)
    if (program.id) glDeleteProgram(program.id);
  // The font has to be closed before the library that owns it shuts down.
  if (font_) TTF_CloseFont(font_);
  if (ttfStarted_) TTF_Quit();
}

void GlUiRenderer::RenderFrame(Engine& engine) {
  // Advanced before anything is drawn, as Moving compares against frame_ - 1 and the caches stamp
  // their entries with the current number.
  ++frame_;
  vertices_.clear();
  runs_.clear();
  // Images and texts are the only graphics the UI model has.
  for (Graphic* graphic : UiSystem::DrawOrder(engine)) {
    if (const auto* image = dynamic_cast<const Image*>(graphic)) DrawImage(*image);
    if (const auto* text = dynamic_cast<const Text*>(graphic)) DrawText(*text);
  }
  // Added after the UI tree, so the debug buttons lie on top of it.
  DrawDebugGui(engine);
  Flush();
  // Runs hold bare texture ids, so nothing is deleted until Flush has drawn them.
  SweepCaches();
}

// The frame's quads in one upload, then one draw for each run of quads on the same texture.
void GlUiRenderer::Flush() {
  if (vertices_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: a half-transparent quad over
  // alpha 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
  if (vertices_.size() > vertexCapacity_) {
    // Counted in vertices, and at least doubled so that a slowly growing UI rarely reallocates:
    // with room for 600, a need of 660 allocates 1200 and a need of 1500 allocates 1500.
    vertexCapacity_ = std::max(vertices_.size(), 2 * vertexCapacity_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)),
                 nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  glActiveTexture(GL_TEXTURE0);
  // Bottom and top are swapped to put the origin at the upper left with y down, the way
  // Canvas::CanvasToScreen gives its rectangles.
  const glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(Screen::width()),
                                          static_cast<float>(Screen::height()), 0.0f);
  // Uniforms belong to a program, so each one needs the projection of the current screen size.
  for (const Program& program : programs_) {
    glUseProgram(program.id);
    glUniformMatrix4fv(program.projection, 1, GL_FALSE, glm::value_ptr(projection));
  }
  // Not a valid shader index, so the first run always selects its program whatever the loop above
  // left in use.
  std::size_t used = kShaderKinds;
  for (const Run& run : runs_) {
    if (run.shader != used) glUseProgram(programs_[run.shader].id);
    used = run.shader;
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
  }
  glBindVertexArray(0);
}

void GlUiRenderer::DrawImage(const Image& image) {
  Quad quad;
  quad.screen = Canvas::CanvasToScreen(UiRect::CanvasRectOf(image.sceneObject()));
  quad.color = image.color;
  // Without a sprite, or with a texture TextureFor rejects, the texture stays 0 and the quad is
  // drawn in plain colour.
  if (image.sprite) quad.texture = TextureFor(image.sprite->texture);
  if (image.type == ImageType::Filled) {
    switch (image.fillMethod) {
      case FillMethod::Horizontal:
        quad.fill = Fill::Horizontal;
        break;
      case FillMethod::Vertical:
        quad.fill = Fill::Vertical;
        break;
      case FillMethod::Radial360:
        quad.fill = Fill::Radial360;
        break;
    }
    quad.fillAmount = image.fillAmount();
  }
  DrawQuad(quad);
}

void GlUiRenderer::DrawText(const Text& text) {
  const SceneObject& object = text.sceneObject();
  const Rect box = Canvas::CanvasToScreen(UiRect::CanvasRectOf(object));
  // From canvas units to screen pixels: size 40 at a scale factor of 0.5 in an element scaled by
  // 1.5 gives 30. While the screen has no area the result is 0 and DrawLabel draws nothing.
  const float pixels =
      static_cast<float>(text.fontSize) * Canvas::ScaleFactor() * ElementScale(object);
  const int pixelSize = static_cast<int>(std::lround(pixels));
  DrawLabel(text.text, pixelSize, box, text.color, text.alignment, Moving(text, pixelSize));
}

// In motion: drawn the frame before at another size.
bool GlUiRenderer::Moving(const Text& text, int pixelSize) {
  if (!stepsMovingText_) return false;
  DrawnSize& last = drawnSizes_[&text];
  // A text drawn at 30 pixels in one frame and 31 in the next is moving; if it is still 31 in the
  // frame after, it is not, and gets a raster of its exact size. A gap of a frame also ends the
  // motion.
  const bool moving = last.frame == frame_ - 1 && last.pixels != pixelSize;
  last = {pixelSize, frame_};
  return moving;
}

void GlUiRenderer::DrawDebugGui(Engine& engine) {
  const Gui* gui = engine.Get<Gui>();
  if (!gui) return;
  for (const Gui::Drawn& button : gui->lastFrame()) {
    DrawQuad({button.rect, kGuiButtonColor});
    // A button 40 pixels high gets a 20 pixel label; one 80 high would get 40 and is held to 28.
    const int pixels = std::min(kMaxGuiLabelPixels,
                                static_cast<int>(std::lround(button.rect.height * kGuiLabelShare)));
    DrawLabel(button.label, pixels, button.rect, colors::kWhite, TextAnchor::MiddleCenter);
  }
}

void GlUiRenderer::DrawLabel(const std::string& text, int pixelSize, const Rect& box, Color color,
                             TextAnchor alignment, bool moving) {
  if (text.empty() || pixelSize < 1 || color.a <= 0.0f) return;
  pixelSize = std::min(pixelSize, kMaxFontPixels);
  const bool centred = CentresLines(alignment);
  const CachedText* rendered = nullptr;
  float shrink = 1.0f;
  if (moving) {
    // Unwrapped, so that its key holds from frame to frame while the box moves; one that would
    // wrap in its box gets its own raster after all.
    const int step = SizeStepAbove(pixelSize);
    // The raster is drawn smaller than it was made: 45 pixels wanted from a step of 50 gives 0.9.
    // Neighbouring sizes thus share one cached raster instead of each rendering the string again.
    shrink = static_cast<float>(pixelSize) / static_cast<float>(step);
    rendered = TextFor({text, step, kUnwrapped, centred});
    if (rendered && static_cast<float>(rendered->size.x) * shrink > box.width) rendered = nullptr;
  }
  if (!rendered) {
    shrink = 1.0f;
    // At least 1, because a box that rounds to 0 would otherwise ask for kUnwrapped.
    const int wrapWidth = std::max(1, static_cast<int>(std::lround(box.width)));
    rendered = TextFor({text, pixelSize, wrapWidth, centred});
  }
  if (!rendered) return;
  const glm::vec2 size = glm::vec2(rendered->size) * shrink;
  // Whole pixels keep the glyphs sharp.
  const glm::vec2 corner = glm::round(AlignedCorner(alignment, box, size));
  DrawQuad({{corner.x, corner.y, size.x, size.y}, color, rendered->id});
}

void GlUiRenderer::DrawQuad(const Quad& quad) {
  if (quad.screen.empty() || quad.color.a <= 0.0f) return;
  if (quad.fill != Fill::None && quad.fillAmount <= 0.0f) return;
  const float x0 = quad.screen.x, y0 = quad.screen.y;
  const float x1 = x0 + quad.screen.width, y1 = y0 + quad.screen.height;
  // The last component turns into 1 or 0, which the filled shader tests to decide whether to
  // sample.
  const glm::vec3 fill(static_cast<float>(quad.fill), quad.fillAmount, quad.texture != 0);
  const auto corner = [&](float x, float y, float u, float v) {
    return Vertex{{x, y}, {u, v}, quad.color, fill};
  };
  // The two triangles a strip of the four corners would make, in the same winding.
  const std::array<Vertex, kQuadVertices> corners{corner(x0, y0, 0, 0), corner(x0, y1, 0, 1),
                                                  corner(x1, y0, 1, 0), corner(x1, y0, 1, 0),
                                                  corner(x0, y1, 0, 1), corner(x1, y1, 1, 1)};
  const std::size_t shader = quad.fill != Fill::None ? kFilled
                             : quad.texture != 0     ? kTextured
                                                     : kPlain;
  // Only the latest run can be extended, since joining an earlier one would change what covers
  // what: textures A, A, B, A make three runs. The run notes its first vertex, so it is opened
  // before the vertices are added.
  if (runs_.empty() || runs_.back().texture != quad.texture || runs_.back().shader != shader)
    runs_.push_back({shader, quad.texture, vertices_.size(), 0});
  vertices_.insert(vertices_.end(), corners.begin(), corners.end());
  runs_.back().count += kQuadVertices;
}

unsigned GlUiRenderer::TextureFor(const std::shared_ptr<Texture2D>& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return 0;
  const auto expected =
      static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()) * 4;
  // Four bytes per pixel, so 64 x 32 needs 8192. GL reads that many whatever the buffer holds, and
  // a shorter one would be read past its end.
  if (texture->pixels().size() != expected) return 0;
  CachedTexture& cached = textures_[texture.get()];
  // Keyed by address: a texture made where a freed one lived must not show the old pixels.
  if (cached.id && cached.source.lock() == texture) return cached.id;
  cached.id =
      UploadTexture(cached.id, {texture->width(), texture->height()}, 0, texture->pixels().data());
  // A weak reference, so the cache does not keep the texture alive and SweepCaches can tell when
  // it is gone. The pixels are read at upload only; later changes to the same texture object do
  // not reach the screen.
  cached.source = texture;
  return cached.id;
}

const GlUiRenderer::CachedText* GlUiRenderer::TextFor(const TextKey& key) {
  // The key holds everything that shapes the raster; colour is left out because it is applied when
  // drawing, so a fading text keeps its entry.
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  if (!font_) return nullptr;
  const auto& [text, pixelSize, wrapWidth, centred] = key;
  // Size and alignment are state of the one shared font, so both are set before every rendering.
  TTF_SetFontSize(font_, pixelSize);
  TTF_SetFontWrappedAlign(font_, centred ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_LEFT);
  constexpr SDL_Color kWhite{255, 255, 255, 255};  // tinted by the text's colour when drawn
  SDL_Surface* glyphs =
      TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), kWhite, static_cast<Uint32>(wrapWidth));
  // A failure is not cached, so the string is tried again the next time it is drawn.
  if (!glyphs) return nullptr;
  // Puts the bytes in the order red, green, blue, alpha on any machine, as UploadTexture hands
  // them to GL.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(glyphs);
  if (!rgba) return nullptr;
  CachedText cached;
  cached.size = {rgba->w, rgba->h};
  cached.lastUsed = frame_;
  // The pitch is in bytes and may include padding, so it is passed on as a row length in pixels.
  // GL copies the data, which lets the surface be freed right after.
  cached.id = UploadTexture(0, cached.size, rgba->pitch / 4, rgba->pixels);
  SDL_FreeSurface(rgba);
  return &texts_.emplace(key, cached).first->second;
}

void GlUiRenderer::SweepCaches() {
  std::erase_if(textures_, [](const auto& entry) {
    if (!entry.second.source.expired()) return false;
    glDeleteTextures(1, &entry.second.id);
    return true;
  });
  // These entries own no GL object, and their Text pointers serve only as keys and are never
  // followed, so a destroyed text does no harm here.
  std::erase_if(drawnSizes_,
                [&](const auto& entry) { return frame_ - entry.second.frame > kTextCacheFrames; });
  std::erase_if(texts_, [&](const auto& entry) {
    if (frame_ - entry.second.lastUsed <= kTextCacheFrames) return false;
    // The id lives only in this entry, so the texture has to go before the entry is erased.
    glDeleteTextures(1, &entry.second.id);
    return true;
  });
}

}  // namespace hr
