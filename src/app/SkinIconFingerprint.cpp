// SPDX-License-Identifier: MIT
#include "app/SkinIconFingerprint.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GlOffscreenRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShapeMesh.h"
#include "platform/storage/ContentHash.h"
#include "tools/SaveToPng.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using hr::ContentHash;

// Numbers as text rounded to a ten-thousandth: the same scene gives the same text whatever the
// optimiser did to the last bits of a sine, and far less than a pixel's worth of change is seen.
class Digest final {
 public:
  Digest& Add(std::string_view text) {
    hash_ = ContentHash::Fold(hash_, text);
    // The zero byte ends each text, so that "ab" then "c" does not fold to the same bytes as "a"
    // then "bc".
    hash_ = ContentHash::Fold(hash_, std::string_view("\0", 1));
    return *this;
  }
  Digest& Add(float value) {
    // For example -0.00001 scales to -0.1 and rounds to -0; adding +0 makes it 0, so the text is
    // "0.0000" and not "-0.0000".
    const float rounded = std::round(value * 1e4f) / 1e4f + 0.0f;  // + 0: no negative zero
    return Add(fmt::format("{:.4f}", rounded));
  }
  Digest& Add(std::initializer_list<float> values) {
    for (const float value : values) Add(value);
    return *this;
  }
  Digest& Add(glm::vec2 v) { return Add({v.x, v.y}); }
  Digest& Add(glm::vec3 v) { return Add({v.x, v.y, v.z}); }
  Digest& Add(glm::quat q) { return Add({q.x, q.y, q.z, q.w}); }
  Digest& Add(hr::Color c) { return Add({c.r, c.g, c.b, c.a}); }

  std::string Text() const { return "fnv1a64:" + ContentHash::ToText(hash_); }

 private:
  std::uint64_t hash_ = ContentHash::kSeed;
};

void AddModel(Digest& model, const hr::MeshRenderer& renderer) {
  model.Add(renderer.sceneObject().name()).Add(fmt::format("{}", static_cast<int>(renderer.shape)));
  model.Add(renderer.size);
  // Empty material slots are skipped and add nothing to the digest.
  for (const auto& material : renderer.sharedMaterials)
    if (material)
      for (const auto& [property, colour] : material->colors()) model.Add(property).Add(colour);
  // The vertices are folded in besides shape and size, so that a change in how a mesh is generated
  // shows even when the scene's own settings stay the same.
  for (const hr::ShapeVertex& vertex : hr::ShapeMesh::For(renderer.shape, renderer.size))
    model.Add(vertex.position).Add(vertex.normal).Add(vertex.uv);
}

// The place is relative to the parent: turning a shoulder changes the shoulder's entry and leaves
// those of the arm below it as they were.
void AddPlace(Digest& digest, const hr::SceneObject& object) {
  const hr::Transform& place = object.transform();
  digest.Add(object.name()).Add(object.activeFlag() ? "shown" : "hidden");
  digest.Add(place.localPosition()).Add(place.localRotation()).Add(place.localScale());
}

// Depth first, in the children's order: the model's shapes and every joint's place, the camera's
// place and settings apart.
void Walk(const hr::SceneObject& object, const hr::SceneObject& lens, Digest& model, Digest& pose,
          Digest& camera) {
  // The camera's object is told apart by address, not by name. Its place goes to the camera
  // digest, so that moving it leaves the pose's fingerprint unchanged.
  AddPlace(&object == &lens ? camera : pose, object);
  for (const hr::MeshRenderer* renderer : object.GetAll<hr::MeshRenderer>())
    AddModel(model, *renderer);
  for (const auto& child : object.transform().children())
    if (child) Walk(*child, lens, model, pose, camera);
}

void AddCamera(Digest& digest, const hr::Camera& lens) {
  digest.Add(lens.fieldOfView).Add(lens.nearClip).Add(lens.farClip);
  digest.Add(lens.clearFlags == hr::CameraClearFlags::SolidColor ? "solid" : "sky");
  digest.Add(lens.backgroundColor);
  if (lens.targetTexture)
    digest.Add(fmt::format("{}x{}", lens.targetTexture->width(), lens.targetTexture->height()));
}

}  // namespace

// The first file that opens wins, so a skin with both a .png and a .svg is known by its .png. The
// name is part of the result: the same bytes under another extension count as a change.
std::string SkinIconFingerprint::TextureOf(const fs::path& resources, int id) {
  for (const char* extension : {".png", ".svg"}) {
    const std::string name = SaveToPng::kSkinTexture + std::to_string(id) + extension;
    std::ifstream in(resources / name, std::ios::binary);
    if (!in) continue;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return fmt::format("{} fnv1a64:{}", name,
                       ContentHash::ToText(ContentHash::Fold(ContentHash::kSeed, bytes)));
  }
  return {};
}

// Reads the studio as it stands, so the figure must be posed and the camera set beforehand, and
// textCamera must not be null. The id chooses the texture file and nothing else.
SkinIconFingerprint SkinIconFingerprint::Of(const SaveToPng& studio, const fs::path& resources,
                                            int id) {
  SkinIconFingerprint made;
  made.texture = TextureOf(resources, id);
  Digest model, pose, camera;
  const hr::SceneObject& lens = studio.textCamera->sceneObject();
  Walk(studio.sceneObject(), lens, model, pose, camera);
  // Folded in after the walk, on top of the camera's place; the order matters, as the digest
  // depends on the sequence.
  AddCamera(camera, *studio.textCamera);
  made.model = model.Text();
  made.pose = pose.Text();
  made.camera = camera.Text();
  made.renderer = fmt::format("offscreen {} fnv1a64:{}", hr::GlOffscreenRenderer::kVersion,
                              ContentHash::ToText(hr::GlOffscreenRenderer::Fingerprint()));
  return made;
}

// A missing texture is written as null, not as an empty string. The ordered type keeps the keys in
// the order given here.
nlohmann::ordered_json SkinIconFingerprint::ToJson() const {
  return {{"texture",
           texture.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(texture)},
          {"model", model},
          {"pose", pose},
          {"camera", camera},
          {"renderer", renderer}};
}

}  // namespace app
