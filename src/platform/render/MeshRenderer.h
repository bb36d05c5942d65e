// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MeshShape.h"

namespace hr {

// Draws a shape with its materials. `sharedMaterials` are shared assets: changing one changes
// every renderer that uses it. `material()` gives this renderer its own copy of the first one,
// made on first use, so that changing it leaves the others alone. A copy of the renderer (a
// copied template or tree) gets copies of those own instances, never the same ones.
class MeshRenderer : public Behaviour<MeshRenderer> {
 public:
  MeshShape shape = MeshShape::Box;
  glm::vec3 size{1.0f};  // metres
  std::vector<std::shared_ptr<Material>> sharedMaterials;

  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other);

  // The first material as assigned (this renderer's instance, once it has one).
  const std::shared_ptr<Material>& sharedMaterial() const;
  void setSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own instance of its first material (a plain one if it has none).
  Material& material();
  // Every slot made this renderer's own.
  std::vector<std::shared_ptr<Material>>& materials();
  // Whether the slot holds an instance this renderer made for itself.
  bool OwnsMaterial(std::size_t slot) const;

  void OnAttach() override;  // joins the scene's draw list when it first wakes
  void OnDetach() override;  // ... and leaves it when destroyed

 private:
  friend class DrawList;

  std::shared_ptr<Material>& Instance(std::size_t slot);

  // Weak, so that a replaced instance is not kept alive; compared by address when it is live.
  std::vector<std::weak_ptr<const Material>> instances_;
  std::size_t drawSlot_ = 0;  // where the draw list keeps it; checked against its id
};

}  // namespace hr
