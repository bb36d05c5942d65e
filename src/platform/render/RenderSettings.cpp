// SPDX-License-Identifier: MIT
#include "platform/render/RenderSettings.h"

#include "platform/render/Material.h"

namespace hr {
namespace {

std::shared_ptr<Material>& Skybox() {
  static std::shared_ptr<Material> skybox;
  return skybox;
}

}  // namespace

const std::shared_ptr<Material>& RenderSettings::skybox() {
  return Skybox();
}

void RenderSettings::setSkybox(std::shared_ptr<Material> material) {
  Skybox() = std::move(material);
}

}  // namespace hr
