// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/render/Texture2D.h"

// The game's application icon: a runner sneaking under a crescent moon on a night-blue tile,
// for the desktop's launcher and the window. Plain arithmetic on a fixed grid of samples, so
// the same size always gives the same pixels; the committed file is this drawing at kSize.
class AppIconPainter final {
 public:
  static constexpr int kSize = 256;  // pixels, the freedesktop 256x256 apps icon
  static constexpr const char* kResourcePath = "Texture/AppIcon";

  AppIconPainter() = delete;

  // A maskable icon's share of its side that a launcher's mask never cuts (the circle inside
  // it): phones crop such an icon to their own shape, so the drawing sits inside that circle.
  static constexpr float kMaskableSafeZone = 0.8f;

  static hr::Texture2D Paint(int size = kSize);
  // The same drawing without a tile: its sky and roof fill the whole square, the runner and the
  // moon shrunk into the safe zone, for a phone's home screen (a web app's "maskable" icon).
  static hr::Texture2D PaintMaskable(int size = kSize);
  // The same drawing as a scalable SVG document, for the desktop's scalable icon.
  static std::string Svg();
};
