// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "content/CutScenePlan.h"

namespace hr {
class Engine;
class SceneObject;
}  // namespace hr
class CutSceneMaker;
class MaterialLibrary;

// Makes the objects of a checked cut-scene inside a template: each actor a child of the piece
// with a person's trigger body (off until the actor walks, so that it can walk into an "end"
// volume) and a figure that plays its states, each "end" volume a child tagged "end"; then the
// maker, if any, puts the player on the finish line.
class CutSceneBuilder final {
 public:
  // A person, as the runners are: the body standing on the object's position, in world units.
  static constexpr glm::vec3 kBodySize{0.6f, 1.8f, 0.6f};
  static constexpr glm::vec3 kBodyCenter{0.0f, 0.9f, 0.0f};
  static constexpr const char* kEndTag = "end";

  CutSceneBuilder(hr::Engine& engine, MaterialLibrary& materials, CutSceneMaker* maker)
      : engine_(engine), materials_(materials), maker_(maker) {}

  void Build(const CutScenePlan& plan, hr::SceneObject& piece, hr::SceneObject& finishLine);

 private:
  hr::SceneObject& Actor(const CutSceneActor& actor, hr::SceneObject& piece);
  void EndVolume(const CutSceneVolume& volume, hr::SceneObject& piece);

  hr::Engine& engine_;
  MaterialLibrary& materials_;
  CutSceneMaker* maker_;
};
