// SPDX-License-Identifier: MIT
#include "platform/render/Material.h"

namespace hr {

// Keeps named colours in a map, where a lookup that finds nothing yields white without adding an
// entry.
Material::Material(std::string name, std::string shader)
    : name_(std::move(name)), shader_(std::move(shader)) {}

bool Material::HasColor(const std::string& property) const {
  return colors_.contains(property);
}

Color Material::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  // White leaves a texture unchanged when multiplied; HasColor tells a missing property from a
  // white one.
  return it == colors_.end() ? colors::kWhite : it->second;
}

void Material::SetColor(const std::string& property, Color color) {
  colors_[property] = color;
}

}  // namespace hr
