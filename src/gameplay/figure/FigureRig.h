// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Renderers.h"

class FigureAnimation;

// Builds a jointed low-poly person under a character's body object: hips, spine, neck,
// shoulders, elbows, hips and knees as joint objects, and on them the parts (pelvis, torso,
// head, upper and lower arms and legs, feet) as simple shapes. The body object stays what the
// animation controller turns; the figure stands on the ground 0.9 below it, facing +z.
//
// Every part wears one material: the torso's own instance, so that whatever dresses the torso
// (a skin's texture) dresses the whole figure. Only the face, a band of skin across the hood,
// has a material of its own.
class FigureRig final {
 public:
  static constexpr float kBodyHeight = 0.9f;  // the body object above the figure's soles

  struct Built {
    hr::SkinnedMeshRenderer* torso = nullptr;  // the character's skinned body
    FigureAnimation* animation = nullptr;
    std::vector<hr::MeshRenderer*> worn;  // every part that wears the outfit, torso first
    hr::MeshRenderer* face = nullptr;
  };

  FigureRig() = delete;

  // Names the objects `prefix` + the part ("BodyTorso", "BodyKneeL", ...), so that two
  // figures in one scene keep names of their own. `outfit` is copied into the torso's own
  // instance. The figure stands in its idle pose; its animation follows the first animation
  // controller on `body`, if there is one.
  static Built Build(hr::SceneObject& body, const std::string& prefix,
                     std::shared_ptr<hr::Material> outfit);
};
