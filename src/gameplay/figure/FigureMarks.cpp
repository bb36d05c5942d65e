// SPDX-License-Identifier: MIT
#include "gameplay/figure/FigureMarks.h"

#include <memory>

#include "gameplay/figure/FigureBeacon.h"
#include "gameplay/figure/StopCue.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderers.h"

namespace {

// Builds the marks over a character's head from red boxes parented to it, and hands their movement
// to a component: FigureBeacon turns the rival's, StopCue shows and pulses the player's.
constexpr hr::Color kMarkRed{0.95f, 0.12f, 0.1f, 1.0f};
// Width and height are equal, so the beacon's 45-degree tilt about z stands the square on its
// corner.
constexpr glm::vec3 kDiamond{0.2f, 0.2f, 0.08f};
constexpr glm::vec3 kBar{0.09f, 0.3f, 0.09f};
constexpr glm::vec3 kDot{0.1f, 0.1f, 0.1f};

hr::MeshRenderer& Box(hr::Engine& engine, const char* name, hr::SceneObject& parent, glm::vec3 size,
                      glm::vec3 at, std::shared_ptr<hr::Material> material) {
  hr::SceneObject& object = engine.CreateSceneObject(name, &parent.transform());
  object.transform().setLocalPosition(at);
  auto& renderer = object.Add<hr::MeshRenderer>();
  renderer.size = size;
  renderer.setSharedMaterial(std::move(material));
  return renderer;
}

std::shared_ptr<hr::Material> Red(const char* name) {
  auto material = std::make_shared<hr::Material>(name);
  material->setColor(kMarkRed);
  return material;
}

}  // namespace

hr::SceneObject& FigureMarks::RivalMarker(hr::SceneObject& character) {
  hr::MeshRenderer& diamond = Box(character.engine(), "RivalMarker", character, kDiamond,
                                  {0.0f, kOverHead, 0.0f}, Red("RivalMarker"));
  // Added after Box has placed the object, because the beacon takes its rest position from the
  // transform in OnCreate.
  diamond.sceneObject().Add<FigureBeacon>();
  return diamond.sceneObject();
}

hr::SceneObject& FigureMarks::StopCue(hr::SceneObject& character) {
  hr::Engine& engine = character.engine();
  hr::SceneObject& holder = engine.CreateSceneObject("StopCue", &character.transform());
  holder.transform().setLocalPosition({0.0f, kOverHead, 0.0f});
  // The cue sits on the holder and switches this child, so the object carrying the cue stays
  // active while the mark is hidden.
  hr::SceneObject& mark = engine.CreateSceneObject("StopMark", &holder.transform());
  const std::shared_ptr<hr::Material> red = Red("StopMark");
  // The bar spans 0.07 to 0.37 and the dot -0.05 to 0.05, which leaves a gap of 0.02. The pulse
  // scales both about the dot's centre.
  Box(engine, "StopBar", mark, kBar, {0.0f, 0.22f, 0.0f}, red);
  Box(engine, "StopDot", mark, kDot, {0.0f, 0.0f, 0.0f}, red);
  mark.SetActive(false);
  auto& cue = holder.Add<::StopCue>();
  cue.mark = hr::Ref<hr::SceneObject>(mark);
  return holder;
}
