// SPDX-License-Identifier: MIT
#include "tools/SaveToPng.h"

#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/Debug.h"
#include "platform/files/OutputFile.h"
#include "platform/render/OffscreenRenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Assets.h"
#include "platform/ui/Gui.h"

namespace {

constexpr const char* kSavedMarker = "@@@@__";  // + the id, once a file is written
constexpr std::size_t kMaxNameLength = 200;

// Nothing that could lead out of the folder or name something else in it.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxNameLength && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

void SaveToPng::OnCreate() {
  mInstance = hr::Ref<SaveToPng>(this);
}

void SaveToPng::OnFirstFrame() {
  Dress(nowIndex);
}

void SaveToPng::VisitRefs(const hr::RefVisitor& visit) {
  visit(textCamera);
  visit(meshRenderer);
}

void SaveToPng::OnDebugGui() {
  const auto w = static_cast<float>(hr::Screen::width());
  const auto h = static_cast<float>(hr::Screen::height());
  // Both sides of the button are fractions of the width, so that it stays a button's shape.
  if (hr::Gui::Button({kButtonX * w, kButtonY * h, kButtonWidth * w, kButtonHeight * w},
                      kSaveLabel))
    SaveUGCSkin();
}

void SaveToPng::SetNowIndex(int id) {
  nowIndex = id;
  Dress(nowIndex);
}

bool SaveToPng::SaveUGCSkin() {
  Dress(nowIndex);
  Film();
  const bool saved =
      SaveRenderTextureToPNG(renderTexture, capsFolder, kIconName + std::to_string(nowIndex));
  ++nowIndex;
  // At once, so that whatever films the model next shows the skin that is saved next.
  Dress(nowIndex);
  return saved;
}

bool SaveToPng::SaveRenderTextureToPNG(const std::shared_ptr<hr::RenderTexture>& rt,
                                       const std::filesystem::path& contents,
                                       const std::string& pngName) {
  if (!rt) return Refuse("there is no render texture to save");
  if (!IsPlainFileName(pngName))
    return Refuse(fmt::format("\"{}\" is not a plain file name", pngName));
  // The camera renders into `rt` itself, so its pixels are the picture to read.
  inputTex = std::make_shared<hr::Texture2D>(rt->width(), rt->height());
  inputTex->pixels() = rt->pixels().pixels();
  const std::vector<std::uint8_t> png = inputTex->EncodeToPNG();
  inputTex.reset();
  if (png.empty()) return Refuse(fmt::format("{} cannot be encoded as PNG", pngName));
  std::error_code error;
  std::filesystem::create_directories(contents, error);
  if (error)
    return Refuse(
        fmt::format("cannot make the folder {}: {}", contents.generic_string(), error.message()));
  const std::filesystem::path file = contents / (pngName + ".png");
  // Whole or not at all, and never over the save; the icons belong in the content's icon
  // folder, the one place in the content that this may write in.
  const std::string problem = hr::OutputFile::WriteWhole(
      file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
      hr::Assets::Root() / kContentIconFolder);
  if (!problem.empty())
    return Refuse(fmt::format("cannot write {}: {}", file.generic_string(), problem));
  hr::Debug::Log(kSavedMarker + std::to_string(nowIndex));
  return true;
}

void SaveToPng::Dress(int id) {
  hr::SkinnedMeshRenderer* model = meshRenderer.get();
  if (!model) return;
  // A missing skin leaves the model without a texture, in its material's own colour.
  model->material().setMainTexture(
      hr::Assets::Load<hr::Texture2D>(kSkinTexture + std::to_string(id)));
}

// Without an offscreen renderer (headless), the texture holds what the frame left there.
void SaveToPng::Film() {
  hr::OffscreenRenderSystem* offscreen = hr::OffscreenRenderSystem::Current();
  const hr::Camera* camera = textCamera.get();
  if (offscreen && camera) offscreen->RenderCamera(*camera);
}

bool SaveToPng::Refuse(const std::string& why) {
  inputTex.reset();
  hr::Debug::Log("SaveToPng: " + why);
  return false;
}
