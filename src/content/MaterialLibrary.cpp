// SPDX-License-Identifier: MIT
#include "content/MaterialLibrary.h"

// Keeps one shared material for each name. The constructor registers ground and wall, Get adds
// other names on first request, and Find only looks. The two fields and the map hold the same
// objects, so a colour set through one shows through the other.
MaterialLibrary::MaterialLibrary()
    : ground_(std::make_shared<hr::Material>(std::string(kGround))),
      wall_(std::make_shared<hr::Material>(std::string(kWall))) {
  ground_->SetColor("_Color", kDefaultColor);
  ground_->SetColor("_FogColor", kDefaultColor);
  wall_->SetColor("_Color", kDefaultColor);
  materials_.emplace(kGround, ground_);
  materials_.emplace(kWall, wall_);
}

std::shared_ptr<hr::Material> MaterialLibrary::Get(std::string_view name,
                                                   std::optional<hr::Color> color) {
  if (auto known = Find(name)) return known;
  if (!color) undefined_.emplace(name);
  auto material = std::make_shared<hr::Material>(std::string(name));
  material->SetColor("_Color", color.value_or(kDefaultColor));
  materials_.emplace(std::string(name), material);
  return material;
}

std::shared_ptr<hr::Material> MaterialLibrary::Find(std::string_view name) const {
  const auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

std::vector<std::string> MaterialLibrary::Undefined() const {
  return {undefined_.begin(), undefined_.end()};
}
