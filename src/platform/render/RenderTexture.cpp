// SPDX-License-Identifier: MIT
#include "platform/render/RenderTexture.h"

namespace hr {

// Keeps the picture in one Texture2D, whose constructor clamps the sides; reading back
// copy-constructs a separate texture.
RenderTexture::RenderTexture(int width, int height) : pixels_(width, height, "RenderTexture") {}

std::shared_ptr<Texture2D> RenderTexture::ReadPixels() const {
  return std::make_shared<Texture2D>(pixels_);
}

}  // namespace hr
