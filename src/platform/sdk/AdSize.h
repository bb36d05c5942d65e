// SPDX-License-Identifier: MIT
#pragma once

namespace hr {

// A banner's size in screen pixels. The adaptive size spans the given width at the height
// that the banner strip keeps on the 1080 x 1920 reference canvas.
struct AdSize {
  static constexpr float kAdaptiveHeightPerWidth = 160.0f / 1080.0f;

  int width = 0;
  int height = 0;

  static AdSize AnchoredAdaptive(int width) {
    if (width <= 0) return {};
    return {width, static_cast<int>(static_cast<float>(width) * kAdaptiveHeightPerWidth + 0.5f)};
  }
};

}  // namespace hr
