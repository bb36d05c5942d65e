// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/engine/Component.h"

namespace hr {

// A soft round shadow on the ground under its object (at the object's origin), for a renderer
// that draws no shadow map: a software rasteriser cannot pay for one, and a character without
// a shadow floats. A renderer with a shadow map ignores it, the character casting its own.
class BlobShadow final : public Behaviour<BlobShadow> {
 public:
  float diameter = 0.9f;   // metres
  float darkness = 0.45f;  // of the light taken at its middle, 0..1

  // Live ones (active, enabled, awake) in creation order, for the renderer.
  static std::vector<const BlobShadow*> Live();

  void OnAttach() override;  // joins the live list when it first wakes
  void OnDetach() override;  // ... and leaves it
};

}  // namespace hr
