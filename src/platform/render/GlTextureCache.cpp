// SPDX-License-Identifier: MIT
#include "platform/render/GlTextureCache.h"

#include <SDL.h>

#include "platform/render/GlApi.h"
#include "platform/render/Texture2D.h"

namespace hr {

// Maps an image's address to a GL texture name, with a weak handle beside it that tells whether
// the entry still stands for that image. Get uploads on a miss and returns the stored name on a
// hit, while DropStale deletes the names whose image has expired. The context remembered here
// guards the destructor, which deletes names only while that same context is current.
GlTextureCache::GlTextureCache() : context_(SDL_GL_GetCurrentContext()) {}

GlTextureCache::~GlTextureCache() {
  if (!context_ || SDL_GL_GetCurrentContext() != context_) return;
  for (auto& [key, cached] : textures_) glDeleteTextures(1, &cached.id);
}

unsigned GlTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
  if (!texture || texture->width() == 0 || texture->height() == 0) return 0;
  Cached& cached = textures_[texture.get()];
  // The same address may hold a new image once the old one has gone.
  if (cached.id && cached.source.lock() == texture) return cached.id;
  // An entry left by an expired image keeps its GL name; glTexImage2D below replaces its storage,
  // whatever the old size.
  if (!cached.id) glGenTextures(1, &cached.id);
  cached.source = texture;
  glBindTexture(GL_TEXTURE_2D, cached.id);
  // Skins are small pixel patterns: sampled crisp, and wrapped round a body.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture->pixels().data());
  return cached.id;
}

void GlTextureCache::DropStale() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace hr
