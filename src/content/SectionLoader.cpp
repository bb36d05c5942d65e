// SPDX-License-Identifier: MIT
#include "content/SectionLoader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/ContentError.h"
#include "content/ContentFields.h"
#include "content/CutSceneBuilder.h"
#include "content/MaterialLibrary.h"
#include "content/SectionReader.h"
#include "gameplay/FinalLine.h"
#include "gameplay/Gold.h"
#include "gameplay/LockZone.h"
#include "gameplay/ReadyZone.h"
#include "gameplay/SectionGround.h"
#include "gameplay/SectionType.h"
#include "gameplay/StairChange.h"
#include "gameplay/WalkType.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Assets.h"

namespace {

// Builds the scene objects of a section template from a plan that SectionReader has already
// checked. Every load ends in the private Build, which passes a failed read on as its own error or
// hands the plan to a fresh TemplateBuilder. The builder makes the root first, hangs the markers,
// background, geometry, zones and coins under it, and leaves the cut-scene for last, because that
// needs the finish zone's object. Materials come from the library the loader was given, while the
// coin sound is fetched once for each builder.
constexpr glm::vec3 kCoinBodySize{0.5f, 0.5f, 0.08f};  // world units: a standing disc
constexpr hr::Color kCoinColor{1.0f, 0.8f, 0.1f, 1.0f};
constexpr const char* kCoinMaterial = "coin";
constexpr const char* kShine = "_SpecColor";  // its red channel: the highlight's strength
constexpr hr::Color kCoinShine{0.9f, 0.9f, 0.9f, 1.0f};
constexpr const char* kCoinMixerGroup = "EffectSound";

// Makes the objects of a checked template.
class TemplateBuilder final {
 public:
  TemplateBuilder(hr::Engine& engine, MaterialLibrary& materials, CutSceneMaker* cutscenes)
      : engine_(engine), materials_(materials), cutscenes_(cutscenes) {}

  // Expects a plan that SectionReader accepted: nothing is checked again here, and there is no
  // result through which to report a problem.
  SectionGround& Build(const SectionPlan& plan) {
    hr::SceneObject& root = engine_.CreateAsset(plan.name);
    root.transform().setLocalEulerAngles(plan.rotation);
    SectionGround& piece = root.Add<SectionGround>();
    piece.Type = plan.kind;
    piece.SectionId = plan.id;
    // The markers are children with local positions, so plan.start and plan.end are given in the
    // root's own space, before its rotation.
    piece.StartPoint = hr::Ref<hr::SceneObject>(Child("StartPoint", root, plan.start));
    piece.EndPoint = hr::Ref<hr::SceneObject>(Child("EndPoint", root, plan.end));
    // With no background shapes no object is made, and piece.Background keeps its default.
    if (!plan.background.empty()) {
      hr::SceneObject& background = Child("Background", root, glm::vec3(0.0f));
      Shapes(plan.background, "Decor", background);
      piece.Background = hr::Ref<hr::SceneObject>(background);
    }
    Shapes(plan.geometry, "Geometry", root);
    // Stays null unless the plan has a finish zone; with several, the last one made is kept.
    hr::SceneObject* finishLine = nullptr;
    for (const SectionZone& zone : plan.zones) {
      hr::SceneObject& made = Zone(zone, root);
      if (zone.kind == SectionZone::Kind::Finish) finishLine = &made;
    }
    for (const glm::vec3& coin : plan.coins) Coin(coin, root);
    // The cast is built from the finish zone's object, so a plan without one gets no cut-scene
    // here, and no error either.
    if (plan.cutscene && finishLine)
      CutSceneBuilder(engine_, materials_, cutscenes_).Build(*plan.cutscene, root, *finishLine);
    return piece;
  }

 private:
  hr::SceneObject& Child(const std::string& name, hr::SceneObject& parent, glm::vec3 at) {
    hr::SceneObject& child = engine_.CreateSceneObject(name, &parent.transform());
    child.transform().setLocalPosition(at);
    return child;
  }

  // Names each child by prefix and index, counted from 0: the third geometry shape becomes
  // "Geometry2". The size goes to the renderer, so the child's scale is left alone.
  void Shapes(const std::vector<SectionShape>& shapes, std::string_view prefix,
              hr::SceneObject& parent) {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      const SectionShape& shape = shapes[i];
      hr::SceneObject& object = Child(fmt::format("{}{}", prefix, i), parent, shape.center);
      auto& renderer = object.Add<hr::MeshRenderer>();
      renderer.shape = shape.shape;
      renderer.size = shape.size;
      renderer.setSharedMaterial(materials_.Get(shape.material, shape.color));
    }
  }

  // The position goes to the object and the centre to its collider, so a zone's trigger can lie
  // away from the object's own origin.
  hr::SceneObject& Zone(const SectionZone& zone, hr::SceneObject& root) {
    hr::SceneObject& object = Child(zone.name, root, zone.position);
    auto& volume = object.Add<hr::Collider>();
    volume.center = zone.center;
    volume.size = zone.size;
    volume.isTrigger = true;
    // Each kind uses only its own fields: mode for Ready and Lock, direction for Stair, neither
    // for Finish. A new kind needs a case here, or its object would be a trigger with no
    // behaviour.
    switch (zone.kind) {
      case SectionZone::Kind::Ready:
        object.Add<ReadyZone>().type = zone.mode;
        break;
      case SectionZone::Kind::Lock:
        object.Add<LockZone>().type = zone.mode;
        break;
      case SectionZone::Kind::Stair:
        object.Add<StairChange>().Direction = zone.direction;
        break;
      case SectionZone::Kind::Finish:
        object.Add<FinalLine>();
        break;
    }
    return object;
  }

  // The trigger, the Gold component and the sound sit together on the outer object. The trigger is
  // 0.8 on each side and the disc only 0.5 across, so a coin can be picked up by a near miss.
  void Coin(glm::vec3 at, hr::SceneObject& root) {
    hr::SceneObject& coin = Child("Gold", root, at);
    auto& volume = coin.Add<hr::Collider>();
    volume.size = glm::vec3(SectionLoader::kCoinSize);
    volume.isTrigger = true;
    coin.Add<Gold>();
    auto& sound = coin.Add<hr::SoundSource>();
    sound.clip = CoinSound();
    sound.mixerGroup = kCoinMixerGroup;
    // The visible part is a child, so that a pickup can hide it and leave the trigger be.
    hr::SceneObject& body = Child("Coin", coin, glm::vec3(0.0f));
    auto& renderer = body.Add<hr::MeshRenderer>();
    renderer.shape = hr::MeshShape::CoinDisc;
    renderer.size = kCoinBodySize;
    renderer.setSharedMaterial(CoinMaterial());
  }

  // Gold catches the sun as the coin spins.
  std::shared_ptr<hr::Material> CoinMaterial() {
    std::shared_ptr<hr::Material> material = materials_.Get(kCoinMaterial, kCoinColor);
    // The shine is set on the material the library hands back, and only when HasColor finds none,
    // so a highlight already given is kept.
    if (!material->HasColor(kShine)) material->SetColor(kShine, kCoinShine);
    return material;
  }

  const std::shared_ptr<hr::AudioClip>& CoinSound() {
    // A flag rather than a null test, so that a load that gave no clip is not tried again for the
    // next coin: 50 coins still mean one load.
    if (!soundLoaded_) {
      coinSound_ = hr::Assets::Load<hr::AudioClip>(SectionLoader::kCoinSound);
      soundLoaded_ = true;
    }
    return coinSound_;
  }

  // Borrowed, like the two members below; the builder lives only for one SectionLoader::Build
  // call.
  hr::Engine& engine_;
  MaterialLibrary& materials_;
  CutSceneMaker* cutscenes_;
  std::shared_ptr<hr::AudioClip> coinSound_;
  bool soundLoaded_ = false;
};

}  // namespace

// The engine, the library and any cut-scene maker are borrowed, so they must outlive the loader.
SectionLoader::SectionLoader(hr::Engine& engine, MaterialLibrary& materials,
                             CutSceneMaker* cutscenes)
    : engine_(engine), materials_(materials), cutscenes_(cutscenes) {}

ContentResult<hr::Ref<SectionGround>> SectionLoader::Load(const nlohmann::json& document,
                                                          std::string_view expectedName,
                                                          std::string_view shownPath) {
  // Checked in full first, so that a refused template leaves nothing half made behind.
  return Build(SectionReader::Read(document, expectedName, shownPath));
}

ContentResult<hr::Ref<SectionGround>> SectionLoader::LoadFile(const std::filesystem::path& file) {
  return Build(SectionReader::ReadFile(file));
}

ContentResult<SectionTemplates> SectionLoader::LoadFolder(const std::filesystem::path& folder) {
  const auto files = SectionReader::ListFolder(folder);
  if (!files) return ContentResult<SectionTemplates>::Fail(files.error());
  SectionTemplates templates;
  for (const auto& file : files.value()) {
    const auto plan = SectionReader::ReadFile(file);
    // Build turns a failed read into a failed piece with the same error, so the one test below
    // covers both, and plan-> is reached only when there is a plan.
    const auto piece = Build(plan);
    if (!piece) return ContentResult<SectionTemplates>::Fail(piece.error());
    templates.Add(piece.value(), plan->HasFinishLine());
  }
  return ContentResult<SectionTemplates>::Ok(std::move(templates));
}

ContentResult<hr::Ref<SectionGround>> SectionLoader::Build(const ContentResult<SectionPlan>& plan) {
  if (!plan) return ContentResult<hr::Ref<SectionGround>>::Fail(plan.error());
  TemplateBuilder builder(engine_, materials_, cutscenes_);
  return ContentResult<hr::Ref<SectionGround>>::Ok(
      hr::Ref<SectionGround>(builder.Build(plan.value())));
}
