// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/render/Texture2D.h"

namespace hr {

// An off-screen target that a camera renders into; its pixels can be read back.
class RenderTexture final {
 public:
  RenderTexture(int width, int height);

  int width() const { return pixels_.width(); }
  int height() const { return pixels_.height(); }
  // The last rendered picture; backends write here (the null backend only clears it).
  Texture2D& pixels() { return pixels_; }
  const Texture2D& pixels() const { return pixels_; }
  // A copy of the picture as it is now, unaffected by later renders.
  std::shared_ptr<Texture2D> ReadPixels() const;

 private:
  Texture2D pixels_;
};

}  // namespace hr
