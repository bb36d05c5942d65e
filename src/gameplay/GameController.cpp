// SPDX-License-Identifier: MIT
#include "gameplay/GameController.h"

#include <glm/gtx/quaternion.hpp>

#include "gameplay/LevelConfig.h"
#include "gameplay/LevelRecipes.h"

// Moves the main camera between viewpoints. OnFirstFrame puts it on the start view at once, while
// LerpTo only names an aim, which OnFrame then approaches frame by frame. HoldCamera and LerpTo
// work as a pair through cameraCarrier: the first detaches the camera and remembers its parent,
// the second puts it back before gliding. LevelInit stands apart and only passes the piece pools
// on to LevelRecipes.
void GameController::OnCreate() {
  Instance = hr::Ref<GameController>(this);
}

void GameController::VisitRefs(const hr::RefVisitor& visit) {
  visit(start);
  visit(end);
  visit(mainCamera);
  visit(LerpAim);
  visit(cameraCarrier);
  visit(startPoint);
  visit(endPoint);
  visit(Plain1);
  visit(Plain2);
  visit(Plain3);
  visit(Plain4);
  visit(Plain5);
}

void GameController::OnFirstFrame() {
  hr::Camera* camera = mainCamera.get();
  hr::SceneObject* view = start.get();
  if (!camera || !view) return;
  camera->transform().setPosition(view->transform().position());
  camera->transform().setRotation(view->transform().rotation());
}

void GameController::LerpTo(const hr::Ref<hr::SceneObject>& transform) {
  hr::SceneObject* carrier = cameraCarrier.get();
  if (hr::Camera* camera = mainCamera.get(); camera && carrier)
    camera->transform().SetParent(&carrier->transform(), true);
  cameraCarrier.Reset();
  LerpAim = transform;
  isLerp = true;
}

void GameController::HoldCamera() {
  hr::Camera* camera = mainCamera.get();
  // A camera already held keeps the carrier it was first taken from.
  if (!camera || cameraCarrier) return;
  hr::Transform* carrier = camera->transform().parent();
  // Without a parent there is nothing to hold against, and a glide under way goes on.
  if (!carrier) return;
  cameraCarrier = hr::Ref<hr::SceneObject>(carrier->sceneObject());
  camera->transform().SetParent(nullptr, true);
  // A glide still under way would pull the camera after a viewpoint that turns with the runner.
  isLerp = false;
}

void GameController::OnFrame() {
  if (!isLerp) return;
  hr::Camera* camera = mainCamera.get();
  hr::SceneObject* aim = LerpAim.get();
  // isLerp stays set, so the glide resumes once both are there.
  if (!camera || !aim) return;
  hr::Transform& pose = camera->transform();
  const glm::vec3 target = aim->transform().position();
  // The step depends on frames, not on time: a gap of 10 units shrinks to 9.8, then 9.604, and
  // falls under kArriveDistance after about 263 frames if the aim stands still.
  pose.setPosition(glm::mix(pose.position(), target, kGlideFactor));
  // Normalised linear blend, not a spherical one, taking the shorter way round.
  glm::quat from = pose.rotation();
  glm::quat to = aim->transform().rotation();
  // A quaternion and its negative are the same rotation, so the flip changes only the path of the
  // blend.
  if (glm::dot(from, to) < 0.0f) to = -to;
  pose.setRotation(glm::normalize(from * (1.0f - kGlideFactor) + to * kGlideFactor));
  // Position alone decides the end; a turn still left over is not completed.
  if (glm::distance(pose.position(), target) < kArriveDistance) isLerp = false;
}

void GameController::LevelInit() {
  LevelRecipes::Fill(levelsConfig,
                     {startPoint, endPoint, {Plain1, Plain2, Plain3, Plain4, Plain5}});
}
