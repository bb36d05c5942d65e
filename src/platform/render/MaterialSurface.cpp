// SPDX-License-Identifier: MIT
#include "platform/render/MaterialSurface.h"

#include "platform/render/Material.h"

namespace hr {
namespace {

// Boils a material down to the few values its shading depends on.
constexpr const char* kEmission = "_EmissionColor";
constexpr const char* kSpecular = "_SpecColor";

}  // namespace

MaterialSurface MaterialSurface::Of(const Material* material) {
  MaterialSurface surface;
  if (!material) return surface;
  // Emission wins: a material with both properties glows and keeps specular at 0, since the
  // highlight is read only in the other branch.
  if (material->HasColor(kEmission)) {
    surface.color = material->GetColor(kEmission);
    surface.unlit = true;
  } else {
    surface.color = material->color();
    if (material->HasColor(kSpecular)) surface.specular = material->GetColor(kSpecular).r;
  }
  surface.blended = surface.color.a < 1.0f;
  surface.cutout = material->shader() == kCutoutShader;
  return surface;
}

}  // namespace hr
