// SPDX-License-Identifier: MIT
// Section template files as an author or a broken tool might write them: each is refused with
// one line naming the file, or becomes a template that a level can copy.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/ContentError.h"
#include "content/ContentFields.h"
#include "content/MaterialLibrary.h"
#include "content/SectionLoader.h"
#include "gameplay/SectionGround.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Assets.h"

namespace {

constexpr std::string_view kShown = "Sections/Fuzz.json";

struct World {
  World() {
    hr::Debug::SetConsoleEnabled(false);
    hr::Assets::SetRoot(std::filesystem::path(HR_SOURCE_DIR) / "resources");
  }
  hr::Engine engine;
  MaterialLibrary materials;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  nlohmann::json document;
  try {
    document = ContentFields::ParseDocument(
        std::string_view(reinterpret_cast<const char*>(data), size), std::string(kShown));
  } catch (const ContentError& error) {
    if (std::string_view(error.what()).substr(0, kShown.size()) != kShown) std::abort();
    return 0;
  }
  // The name the file would need, so that every template gets past the name check.
  const auto name = document.is_object() ? document.find("name") : document.end();
  const std::string expected =
      name != document.end() && name->is_string() ? name->get<std::string>() : "Fuzz";
  auto loaded = SectionLoader(world.engine, world.materials).Load(document, expected, kShown);
  if (!loaded) {
    if (loaded.error().substr(0, kShown.size()) != kShown) std::abort();
    if (world.engine.FindAsset(expected)) std::abort();  // nothing half made stays behind
    return 0;
  }
  // A level copies its pieces; the copy must come out whole.
  SectionGround& piece = *loaded.value();
  hr::SceneObject& copy = world.engine.Copy(piece.sceneObject(), glm::vec3(0.0f), glm::quat());
  if (!copy.Get<SectionGround>()) std::abort();
  world.engine.DestroyNow(copy);
  world.engine.DestroyNow(piece.sceneObject());
  return 0;
}
