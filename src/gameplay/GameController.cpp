// SPDX-License-Identifier: MIT
#include "gameplay/GameController.h"

#include <array>
#include <stdexcept>
#include <string>

#include <glm/gtx/quaternion.hpp>

#include "gameplay/LevelConfig.h"
#include "gameplay/SectionGround.h"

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
  if (!camera || cameraCarrier) return;
  hr::Transform* carrier = camera->transform().parent();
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
  if (!camera || !aim) return;
  hr::Transform& pose = camera->transform();
  const glm::vec3 target = aim->transform().position();
  pose.setPosition(glm::mix(pose.position(), target, kGlideFactor));
  // Normalised linear blend, not a spherical one, taking the shorter way round.
  glm::quat from = pose.rotation();
  glm::quat to = aim->transform().rotation();
  if (glm::dot(from, to) < 0.0f) to = -to;
  pose.setRotation(glm::normalize(from * (1.0f - kGlideFactor) + to * kGlideFactor));
  if (glm::distance(pose.position(), target) < kArriveDistance) isLerp = false;
}

void GameController::LevelInit() {
  if (!levelsConfig) throw std::logic_error("LevelInit: no level table is assigned");
  // The ten ways to choose three of the five pools, in lexicographic order.
  static constexpr std::array<std::array<int, 3>, 10> kCombinations{{
      {0, 1, 2},
      {0, 1, 3},
      {0, 1, 4},
      {0, 2, 3},
      {0, 2, 4},
      {0, 3, 4},
      {1, 2, 3},
      {1, 2, 4},
      {1, 3, 4},
      {2, 3, 4},
  }};
  const std::array<const std::vector<hr::Ref<SectionGround>>*, 5> pools{&Plain1, &Plain2, &Plain3,
                                                                        &Plain4, &Plain5};
  auto& configs = levelsConfig->Configs;
  configs.assign(kLevelCount, LevelConfig{});
  for (int i = 0; i < kLevelCount; ++i) {
    LevelConfig& recipe = configs[static_cast<std::size_t>(i)];
    recipe = LevelConfig{};
    recipe.StartPoint = startPoint;
    recipe.EndPoint = endPoint;
    recipe.Length = 8;
    // One single-precision multiplication, then one addition (ISO mode does not fuse them).
    const float index = static_cast<float>(i);
    const float rate = index * -0.01f;
    const float time = index * -0.04f;
    recipe.AIReactionRate = rate + 0.5f;
    recipe.AIReactionTime = time + 2.0f;
    const int tier = i / kTierSize;
    for (int pool : kCombinations[static_cast<std::size_t>(i % kTierSize)]) {
      const auto& templates = *pools[static_cast<std::size_t>(pool)];
      if (templates.empty())
        throw std::out_of_range("LevelInit: pool Plain" + std::to_string(pool + 1) +
                                " is empty (level index " + std::to_string(i) + ")");
      const std::size_t k =
          std::min<std::size_t>(static_cast<std::size_t>(tier), templates.size() - 1);
      recipe.CanUsePrefabs.push_back(templates[k]);
    }
  }
}
