// SPDX-License-Identifier: MIT
#include "app/scene/SkinStudioBuilder.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "gameplay/figure/FigureRig.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderers.h"
#include "tools/SaveToPng.h"

namespace app {
namespace {

// The runner's figure: a person 1.8 high standing on the model's position, in world units,
// turned a little from the camera so that it shows its depth.
constexpr glm::vec3 kFigureCenter{0.0f, FigureRig::kBodyHeight, 0.0f};
constexpr glm::vec3 kFigureTurn{0.0f, 25.0f, 0.0f};
// The camera looks at the figure from the front and a little above, close enough that the
// figure fills the height of the icon with a small margin.
constexpr glm::vec3 kCameraPosition{0.0f, 1.25f, 3.9f};
constexpr float kFieldOfView = 30.0f;                   // degrees
constexpr float kFarClip = 10.0f;                       // world units: the studio and nothing else
constexpr hr::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.0f};  // an icon is cut out

glm::quat Facing(glm::vec3 from, glm::vec3 to) {
  return glm::quatLookAtLH(glm::normalize(to - from), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

SaveToPng& SkinStudioBuilder::Build(const std::filesystem::path& capsFolder) {
  hr::SceneObject& studio = engine_.CreateSceneObject("SkinStudio");
  studio.SetActive(false);
  studio.transform().setPosition(kStudioPosition);

  hr::SceneObject& model = engine_.CreateSceneObject("SkinModel", &studio.transform());
  model.transform().setLocalPosition(kFigureCenter);
  model.transform().setLocalEulerAngles(kFigureTurn);
  // White, so that a skin shows in its own colours; the figure stands in its idle pose.
  hr::SkinnedMeshRenderer& figure =
      *FigureRig::Build(model, "SkinModel", std::make_shared<hr::Material>("SkinModel")).torso;

  hr::SceneObject& lens = engine_.CreateSceneObject("SkinCamera", &studio.transform());
  lens.transform().setLocalPosition(kCameraPosition);
  lens.transform().setLocalRotation(Facing(kCameraPosition, kFigureCenter));
  auto& camera = lens.Add<hr::Camera>();
  camera.fieldOfView = kFieldOfView;
  camera.farClip = kFarClip;
  camera.clearFlags = hr::CameraClearFlags::SolidColor;
  camera.backgroundColor = kBackdrop;
  camera.targetTexture = std::make_shared<hr::RenderTexture>(kIconSize, kIconSize);

  SaveToPng& icons = studio.Add<SaveToPng>();
  icons.renderTexture = camera.targetTexture;
  icons.textCamera = hr::Ref<hr::Camera>(camera);
  icons.meshRenderer = hr::Ref<hr::SkinnedMeshRenderer>(figure);
  icons.capsFolder = capsFolder;
  studio.SetActive(true);
  return icons;
}

}  // namespace app
