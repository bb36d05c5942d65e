// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace hr {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite tinted by the colour; a Filled image shows only `fillAmount` of itself (a timer
// ring, a progress bar).
class Image final : public Behaviour<Image, Graphic> {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; a NaN leaves the amount as it was.
  void setFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace hr
