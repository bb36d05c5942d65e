// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Color.h"

namespace hr {

class Material;

// How the scene renderer shades a material:
// - lit: "_Color" (times the main texture), lit by the sun and the sky, shadowed and fogged;
//   "_SpecColor", when present, adds a highlight of that strength (its red channel);
// - glowing: a material with "_EmissionColor" is drawn in that colour (times the main texture),
//   unlit, without shadow or fog, so that a marker reads the same in any theme and distance;
// - either is blended over what lies behind it when its alpha is below 1;
// - a material of the cutout shader leaves out the texels of its texture that are less than
//   half opaque, so that a sign shows its pictogram and not its square, drawn with the opaque
//   shapes (it casts its whole shape's shadow).
struct MaterialSurface {
  static constexpr const char* kCutoutShader = "Transparent/Cutout";

  Color color{1, 1, 1, 1};
  bool unlit = false;
  bool blended = false;
  bool cutout = false;
  float specular = 0.0f;

  static MaterialSurface Of(const Material* material);
};

}  // namespace hr
