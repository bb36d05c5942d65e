// SPDX-License-Identifier: MIT
#pragma once

namespace hr {

class Camera;

// Films one camera into its target texture on request and leaves the picture there, read back
// from wherever it was drawn. The GL backend needs a current context.
class OffscreenRenderer {
 public:
  OffscreenRenderer() = default;
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;
  virtual ~OffscreenRenderer() = default;

  // False, leaving the texture as it was, without a target texture or when drawing failed.
  virtual bool Render(const Camera& camera) = 0;
};

}  // namespace hr
