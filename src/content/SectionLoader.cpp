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
#include "content/CutSceneReader.h"
#include "content/MaterialLibrary.h"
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

constexpr glm::vec3 kCoinBodySize{0.5f, 0.5f, 0.08f};  // world units: a standing disc
constexpr hr::Color kCoinColor{1.0f, 0.8f, 0.1f, 1.0f};
constexpr const char* kCoinMaterial = "coin";
constexpr const char* kShine = "_SpecColor";  // its red channel: the highlight's strength
constexpr hr::Color kCoinShine{0.9f, 0.9f, 0.9f, 1.0f};
constexpr const char* kCoinMixerGroup = "EffectSound";

// A drawn box (or other simple shape) of the geometry or the background.
struct ShapeSpec {
  hr::MeshShape shape = hr::MeshShape::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  std::string material;
  std::optional<hr::Color> color;
};

enum class ZoneKind { Ready, Lock, Stair, Finish };

struct ZoneSpec {
  ZoneKind kind = ZoneKind::Ready;
  std::string name;  // the object's name: the kind as written
  WalkType mode = WalkType::Crawl;
  glm::vec3 direction{1.0f, 0.0f, 0.0f};
  glm::vec3 position{0.0f};
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

// Everything a template file says, checked, before anything is made from it.
struct TemplateSpec {
  std::string name;
  SectionType kind = SectionType::Plain;
  int id = 0;
  glm::vec3 rotation{0.0f};
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  std::vector<ShapeSpec> background;
  std::vector<ShapeSpec> geometry;
  std::vector<ZoneSpec> zones;
  std::vector<glm::vec3> coins;
  std::optional<CutScenePlan> cutscene;
};

std::optional<hr::MeshShape> ShapeFromName(std::string_view name) {
  if (name == "Box") return hr::MeshShape::Box;
  if (name == "Quad") return hr::MeshShape::Quad;
  if (name == "Sphere") return hr::MeshShape::Sphere;
  if (name == "Capsule") return hr::MeshShape::Capsule;
  if (name == "Cylinder") return hr::MeshShape::Cylinder;
  if (name == "CoinDisc") return hr::MeshShape::CoinDisc;
  return std::nullopt;
}

std::string SectionTypeNames() {
  std::string names;
  for (int i = 0; i <= static_cast<int>(SectionType::Stairs); ++i)
    names += (i ? ", " : "") + std::string(SectionTypeName(static_cast<SectionType>(i)));
  return names;
}

// The mode a piece of this kind demands, exactly as the piece itself will answer it.
WalkType DemandedMode(SectionType kind) {
  SectionGround probe;
  probe.Type = kind;
  return probe.walkType();
}

// The number of entries of an optional array, refused above `most`.
std::size_t CountOf(const ContentFields& doc, std::string_view key, std::size_t most,
                    std::string_view what) {
  const std::size_t count = doc.OptionalArray(key).size();
  if (count > most)
    doc.Fail(key, fmt::format("{} {} are more than the {} a template may have", count, what, most));
  return count;
}

std::vector<ShapeSpec> ReadShapes(const ContentFields& doc, std::string_view key) {
  std::vector<ShapeSpec> shapes;
  const std::size_t count = CountOf(doc, key, SectionLoader::kMaxShapes, "shapes");
  for (std::size_t i = 0; i < count; ++i) {
    const ContentFields entry = doc.Element(key, i);
    entry.OnlyKeys({"shape", "center", "size", "material", "color"});
    ShapeSpec shape;
    if (entry.Has("shape")) {
      const std::string name = entry.String("shape");
      const auto parsed = ShapeFromName(name);
      if (!parsed)
        entry.Fail(
            "shape",
            fmt::format("unknown shape \"{}\" (Box, Quad, Sphere, Capsule, Cylinder or CoinDisc)",
                        name));
      shape.shape = *parsed;
    }
    shape.center = entry.OptionalPoint("center").value_or(glm::vec3(0.0f));
    shape.size = entry.Size("size");
    shape.material = entry.String("material");
    if (shape.material.empty()) entry.Fail("material", "must name a material");
    shape.color = entry.OptionalColor("color");
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

// The runner's new heading, normalised on arrival: a zero or vanishing direction would stop
// it for good on the stairs.
glm::vec3 ReadDirection(const ContentFields& entry) {
  const glm::vec3 direction = entry.Point("direction");
  if (direction == glm::vec3(0.0f)) entry.Fail("direction", "must not be zero");
  if (!(glm::length(direction) >= SectionLoader::kMinDirectionLength))
    entry.Fail("direction",
               fmt::format("{} is too short to give a direction (at least {})",
                           ContentFields::Show(direction), SectionLoader::kMinDirectionLength));
  return direction;
}

ZoneSpec ReadZone(const ContentFields& entry, SectionType pieceKind) {
  ZoneSpec zone;
  zone.name = entry.String("kind");
  if (zone.name == "ReadyZone" || zone.name == "LockZone") {
    zone.kind = zone.name == "ReadyZone" ? ZoneKind::Ready : ZoneKind::Lock;
    entry.OnlyKeys({"kind", "mode", "position", "center", "size"});
    const std::string modeName = entry.String("mode");
    const auto mode = WalkTypeFromName(modeName);
    if (!mode) entry.Fail("mode", fmt::format("unknown movement mode \"{}\"", modeName));
    const WalkType demanded = DemandedMode(pieceKind);
    // A zone naming another mode would ask for a button the level never offers.
    if (*mode != demanded)
      entry.Fail("mode", fmt::format("a {} piece demands {}, not {}", SectionTypeName(pieceKind),
                                     WalkTypeName(demanded), modeName));
    zone.mode = *mode;
  } else if (zone.name == "StairChange") {
    zone.kind = ZoneKind::Stair;
    entry.OnlyKeys({"kind", "direction", "position", "center", "size"});
    zone.direction = ReadDirection(entry);
  } else if (zone.name == "FinalLine") {
    zone.kind = ZoneKind::Finish;
    entry.OnlyKeys({"kind", "position", "center", "size"});
    // A finish line anywhere else ends the level as soon as the runner gets there.
    if (pieceKind != SectionType::FinalLine)
      entry.Fail("kind", fmt::format("only a FinalLine piece may hold a FinalLine zone, not a {} "
                                     "piece",
                                     SectionTypeName(pieceKind)));
  } else {
    entry.Fail("kind", fmt::format("unknown zone kind \"{}\" (ReadyZone, LockZone, StairChange "
                                   "or FinalLine)",
                                   zone.name));
  }
  zone.position = entry.OptionalPoint("position").value_or(glm::vec3(0.0f));
  zone.center = entry.OptionalPoint("center").value_or(glm::vec3(0.0f));
  zone.size = entry.Size("size");
  return zone;
}

TemplateSpec ReadTemplate(const nlohmann::json& document, std::string_view expectedName,
                          std::string_view shownPath) {
  const ContentFields doc(document, std::string(shownPath), "");
  doc.OnlyKeys({"name", "kind", "id", "rotation", "end", "start", "background", "geometry", "zones",
                "coins", "cutscene"});
  TemplateSpec plan;
  plan.name = doc.String("name");
  if (plan.name != expectedName)
    doc.Fail("name",
             fmt::format("\"{}\" must equal the file name \"{}\"", plan.name, expectedName));
  const std::string kindName = doc.String("kind");
  const auto kind = SectionTypeFromName(kindName);
  if (!kind)
    doc.Fail("kind", fmt::format("unknown section kind \"{}\" ({})", kindName, SectionTypeNames()));
  plan.kind = *kind;
  plan.id = doc.Int("id");
  plan.rotation = doc.OptionalAngles("rotation").value_or(glm::vec3(0.0f));
  plan.end = doc.Point("end");
  plan.start = doc.OptionalPoint("start").value_or(glm::vec3(0.0f));
  plan.background = ReadShapes(doc, "background");
  plan.geometry = ReadShapes(doc, "geometry");
  const std::size_t zoneCount = CountOf(doc, "zones", SectionLoader::kMaxZones, "zones");
  for (std::size_t i = 0; i < zoneCount; ++i)
    plan.zones.push_back(ReadZone(doc.Element("zones", i), plan.kind));
  const std::size_t coinCount = CountOf(doc, "coins", SectionLoader::kMaxCoins, "coins");
  const nlohmann::json& coins = doc.OptionalArray("coins");
  for (std::size_t i = 0; i < coinCount; ++i)
    plan.coins.push_back(doc.ToPoint(coins[i], doc.PathOf("coins", i)));
  const auto finishLines =
      std::count_if(plan.zones.begin(), plan.zones.end(),
                    [](const ZoneSpec& z) { return z.kind == ZoneKind::Finish; });
  plan.cutscene = CutSceneReader::Read(doc, static_cast<std::size_t>(finishLines));
  return plan;
}

// Makes the objects of a checked template.
class TemplateBuilder final {
 public:
  TemplateBuilder(hr::Engine& engine, MaterialLibrary& materials, CutSceneMaker* cutscenes)
      : engine_(engine), materials_(materials), cutscenes_(cutscenes) {}

  SectionGround& Build(const TemplateSpec& plan) {
    hr::SceneObject& root = engine_.CreateAsset(plan.name);
    root.transform().setLocalEulerAngles(plan.rotation);
    SectionGround& piece = root.Add<SectionGround>();
    piece.Type = plan.kind;
    piece.SectionId = plan.id;
    piece.StartPoint = hr::Ref<hr::SceneObject>(Child("StartPoint", root, plan.start));
    piece.EndPoint = hr::Ref<hr::SceneObject>(Child("EndPoint", root, plan.end));
    if (!plan.background.empty()) {
      hr::SceneObject& background = Child("Background", root, glm::vec3(0.0f));
      Shapes(plan.background, "Decor", background);
      piece.Background = hr::Ref<hr::SceneObject>(background);
    }
    Shapes(plan.geometry, "Geometry", root);
    hr::SceneObject* finishLine = nullptr;
    for (const ZoneSpec& zone : plan.zones) {
      hr::SceneObject& made = Zone(zone, root);
      if (zone.kind == ZoneKind::Finish) finishLine = &made;
    }
    for (const glm::vec3& coin : plan.coins) Coin(coin, root);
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

  void Shapes(const std::vector<ShapeSpec>& shapes, std::string_view prefix,
              hr::SceneObject& parent) {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      const ShapeSpec& shape = shapes[i];
      hr::SceneObject& object = Child(fmt::format("{}{}", prefix, i), parent, shape.center);
      auto& renderer = object.Add<hr::MeshRenderer>();
      renderer.shape = shape.shape;
      renderer.size = shape.size;
      renderer.setSharedMaterial(materials_.Get(shape.material, shape.color));
    }
  }

  hr::SceneObject& Zone(const ZoneSpec& zone, hr::SceneObject& root) {
    hr::SceneObject& object = Child(zone.name, root, zone.position);
    auto& volume = object.Add<hr::Collider>();
    volume.center = zone.center;
    volume.size = zone.size;
    volume.isTrigger = true;
    switch (zone.kind) {
      case ZoneKind::Ready:
        object.Add<ReadyZone>().type = zone.mode;
        break;
      case ZoneKind::Lock:
        object.Add<LockZone>().type = zone.mode;
        break;
      case ZoneKind::Stair:
        object.Add<StairChange>().Direction = zone.direction;
        break;
      case ZoneKind::Finish:
        object.Add<FinalLine>();
        break;
    }
    return object;
  }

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
    if (!material->HasColor(kShine)) material->SetColor(kShine, kCoinShine);
    return material;
  }

  const std::shared_ptr<hr::AudioClip>& CoinSound() {
    if (!soundLoaded_) {
      coinSound_ = hr::Assets::Load<hr::AudioClip>(SectionLoader::kCoinSound);
      soundLoaded_ = true;
    }
    return coinSound_;
  }

  hr::Engine& engine_;
  MaterialLibrary& materials_;
  CutSceneMaker* cutscenes_;
  std::shared_ptr<hr::AudioClip> coinSound_;
  bool soundLoaded_ = false;
};

}  // namespace

SectionLoader::SectionLoader(hr::Engine& engine, MaterialLibrary& materials,
                             CutSceneMaker* cutscenes)
    : engine_(engine), materials_(materials), cutscenes_(cutscenes) {}

ContentResult<hr::Ref<SectionGround>> SectionLoader::Load(const nlohmann::json& document,
                                                          std::string_view expectedName,
                                                          std::string_view shownPath) {
  try {
    // Checked in full first, so that a refused template leaves nothing half made behind.
    const TemplateSpec plan = ReadTemplate(document, expectedName, shownPath);
    TemplateBuilder builder(engine_, materials_, cutscenes_);
    return ContentResult<hr::Ref<SectionGround>>::Ok(hr::Ref<SectionGround>(builder.Build(plan)));
  } catch (const ContentError& e) {
    return ContentResult<hr::Ref<SectionGround>>::Fail(e.what());
  }
}

ContentResult<hr::Ref<SectionGround>> SectionLoader::LoadFile(const std::filesystem::path& file) {
  nlohmann::json document;
  try {
    document = ContentFields::ReadDocument(file);
  } catch (const ContentError& e) {
    return ContentResult<hr::Ref<SectionGround>>::Fail(e.what());
  }
  return Load(document, file.stem().string(), file.generic_string());
}

ContentResult<SectionTemplates> SectionLoader::LoadFolder(const std::filesystem::path& folder) {
  const std::string shown = folder.generic_string();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    return ContentResult<SectionTemplates>::Fail(
        fmt::format("{}: no section template folder here", shown));
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path());
  if (error)
    return ContentResult<SectionTemplates>::Fail(
        fmt::format("{}: cannot be listed: {}", shown, error.message()));
  // Directory order is the file system's whim; names keep the load order stable.
  std::sort(files.begin(), files.end());
  if (files.empty())
    return ContentResult<SectionTemplates>::Fail(
        fmt::format("{}: holds no section template (*.json)", shown));
  SectionTemplates templates;
  for (const auto& file : files) {
    auto loaded = LoadFile(file);
    if (!loaded) return ContentResult<SectionTemplates>::Fail(loaded.error());
    templates.Add(loaded.value());
  }
  return ContentResult<SectionTemplates>::Ok(std::move(templates));
}
