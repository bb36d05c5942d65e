// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <map>
#include <memory>

namespace hr {

class Texture2D;

// Textures on the GPU, uploaded on first use and held only while their Texture2D lives: the
// cache keeps a weak handle to each, and DropStale frees those whose image has gone. Pixels
// changed after the upload are not seen. It belongs to the context current at its creation.
class GlTextureCache final {
 public:
  GlTextureCache();
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The GL texture of the image, 0 for none or an empty one.
  unsigned Get(const std::shared_ptr<Texture2D>& texture);
  void DropStale();
  std::size_t size() const { return textures_.size(); }

 private:
  struct Cached {
    std::weak_ptr<const Texture2D> source;
    unsigned id = 0;
  };

  void* context_ = nullptr;  // the SDL_GLContext current at creation
  std::map<const Texture2D*, Cached> textures_;
};

}  // namespace hr
