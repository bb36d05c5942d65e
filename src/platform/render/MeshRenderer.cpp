// SPDX-License-Identifier: MIT
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/render/DrawList.h"

namespace hr {
namespace {

// Gives a renderer private copies of shared materials when they are first asked for. The slots in
// sharedMaterials hold both kinds, and instances_ remembers which of them were made here. Instance
// does the swap for material() and materials(), while the copy constructor repeats it for slots
// the source owned.
constexpr const char* kInstanceSuffix = " (Instance)";
constexpr const char* kDefaultMaterialName = "Default-Material";

std::shared_ptr<Material> CopyOf(const Material& original) {
  auto copy = std::make_shared<Material>(original);
  // A copy of "Skin (Instance)" keeps that name instead of gaining a second suffix.
  if (!copy->name().ends_with(kInstanceSuffix)) copy->setName(copy->name() + kInstanceSuffix);
  return copy;
}

}  // namespace

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other),
      shape(other.shape),
      size(other.size),
      sharedMaterials(other.sharedMaterials) {
  // The instances belong to the original; this copy starts with equal ones of its own.
  for (std::size_t slot = 0; slot < sharedMaterials.size(); ++slot) {
    // Slots the source does not own go on sharing the same asset.
    if (!other.OwnsMaterial(slot)) continue;
    sharedMaterials[slot] = CopyOf(*sharedMaterials[slot]);
    instances_.push_back(sharedMaterials[slot]);
  }
}

void MeshRenderer::OnAttach() {
  DrawList::Scene().Add(*this);
}

void MeshRenderer::OnDetach() {
  DrawList::Scene().Remove(*this);
}

// Returns a reference, so the empty case needs a static null pointer that outlives the call.
const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
  static const std::shared_ptr<Material> kNone;
  return sharedMaterials.empty() ? kNone : sharedMaterials.front();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
  if (sharedMaterials.empty()) sharedMaterials.resize(1);
  sharedMaterials.front() = std::move(material);
}

Material& MeshRenderer::material() {
  // The new slot is null, which Instance fills with a default material.
  if (sharedMaterials.empty()) sharedMaterials.resize(1);
  return *Instance(0);
}

std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  for (std::size_t slot = 0; slot < sharedMaterials.size(); ++slot) Instance(slot);
  return sharedMaterials;
}

bool MeshRenderer::OwnsMaterial(std::size_t slot) const {
  if (slot >= sharedMaterials.size() || !sharedMaterials[slot]) return false;
  const Material* held = sharedMaterials[slot].get();
  // An expired handle locks to null and cannot match, as held is known to be non-null here.
  return std::any_of(
      instances_.begin(), instances_.end(),
      [&](const std::weak_ptr<const Material>& w) { return w.lock().get() == held; });
}

std::shared_ptr<Material>& MeshRenderer::Instance(std::size_t slot) {
  std::shared_ptr<Material>& held = sharedMaterials[slot];
  if (OwnsMaterial(slot)) return held;
  held = held ? CopyOf(*held) : std::make_shared<Material>(kDefaultMaterialName);
  // Replaced instances are swept out before the new one is added, so the list does not grow with
  // each replacement.
  std::erase_if(instances_, [](const std::weak_ptr<const Material>& w) { return w.expired(); });
  instances_.push_back(held);
  return held;
}

}  // namespace hr
