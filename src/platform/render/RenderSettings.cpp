// SPDX-License-Identifier: MIT
#include "platform/render/RenderSettings.h"

#include "platform/render/Material.h"

namespace hr {
namespace {

// Holds one skybox and one fog for the whole process, in function statics made on first use, so
// they are ready even for calls during static initialisation. They keep their values until set
// again.
std::shared_ptr<Material>& Skybox() {
  static std::shared_ptr<Material> skybox;
  return skybox;
}

RenderSettings::Fog& SceneFog() {
  static RenderSettings::Fog fog;
  return fog;
}

}  // namespace

const std::shared_ptr<Material>& RenderSettings::skybox() {
  return Skybox();
}

void RenderSettings::setSkybox(std::shared_ptr<Material> material) {
  Skybox() = std::move(material);
}

const RenderSettings::Fog& RenderSettings::fog() {
  return SceneFog();
}

void RenderSettings::setFog(const Fog& fog) {
  SceneFog() = fog;
}

}  // namespace hr
