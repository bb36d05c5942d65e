// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Renderers.h"

class SectionGround;
struct LevelsConfig;

// The camera rig: glides the main camera between the start view and the run view. It also
// carries the inputs of the level table generator, which does not touch the camera.
class GameController final : public hr::Behaviour<GameController> {
 public:
  static constexpr float kGlideFactor = 0.02f;  // share of the remaining gap closed per frame
  static constexpr float kArriveDistance = 0.05f;

  static inline hr::Ref<GameController> Instance;

  std::shared_ptr<LevelsConfig> levelsConfig;
  hr::Ref<hr::SceneObject> start;
  hr::Ref<hr::SceneObject> end;
  hr::Ref<hr::Camera> mainCamera;
  bool isLerp = false;
  hr::Ref<hr::SceneObject> LerpAim;
  hr::Ref<SectionGround> startPoint;
  hr::Ref<SectionGround> endPoint;
  std::vector<hr::Ref<SectionGround>> Plain1, Plain2, Plain3, Plain4, Plain5;

  // Starts a glide; a held camera first goes back onto what carried it, where it stands.
  void LerpTo(const hr::Ref<hr::SceneObject>& transform);
  // Leaves the camera where it stands in the world, off what carries it (the runner), until the
  // next glide: a cut-scene that turns the runner must not swing the camera round with it.
  void HoldCamera();
  bool cameraHeld() const { return static_cast<bool>(cameraCarrier); }
  // Fills levelsConfig with the 50 generated recipes (LevelRecipes). Throws std::logic_error
  // without a table and std::out_of_range at the first level that draws from an empty pool.
  void LevelInit();

  void OnCreate() override;      // registers the instance
  void OnFirstFrame() override;  // puts the camera on the start view
  void OnFrame() override;       // the glide
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  bool startBool = false;
  hr::Ref<hr::SceneObject> cameraCarrier;  // while the camera is held
};
