// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/render/Renderers.h"

namespace hr {
class RenderTexture;
class Texture2D;
}  // namespace hr

// The skin icon renderer: dresses a character model in one skin texture after another and
// writes what its camera films to "Skin_<id>.png" in the folder the result screens load their
// skin pictures from. A "Save" button of the debug GUI saves the next skin.
class SaveToPng final : public hr::Behaviour<SaveToPng> {
 public:
  static constexpr int kFirstSkin = 201;
  static constexpr const char* kSkinTexture = "Texture/Charactor/Skin_";  // + id
  static constexpr const char* kIconName = "Skin_";                       // + id
  // Under the resources folder, where the result screens find "Textures/Caps/Skin_<id>": the
  // one folder of the content that the icons may be written into.
  static constexpr const char* kContentIconFolder = "Textures/Caps";
  static constexpr const char* kSaveLabel = "Save";
  // The button, in fractions of the screen's width W and height H: x, y, width (W), height (W).
  static constexpr float kButtonX = 0.05f, kButtonY = 0.02f;
  static constexpr float kButtonWidth = 0.08f, kButtonHeight = 0.04f;

  static inline hr::Ref<SaveToPng> mInstance;  // the last one created

  std::shared_ptr<hr::Texture2D> inputTex;  // the picture while it is being saved
  std::shared_ptr<hr::RenderTexture> renderTexture;
  hr::Ref<hr::Camera> textCamera;  // films the model into renderTexture
  hr::Ref<hr::SkinnedMeshRenderer> meshRenderer;
  std::filesystem::path capsFolder;  // where the icons go

  int NowIndex() const { return nowIndex; }
  // Dresses the model in skin `id` and makes it the next one saved, for a tool that walks a
  // catalogue with gaps in its ids.
  void SetNowIndex(int id);
  // Saves the picture of the skin the model wears as Skin_<id>.png, then dresses the model in
  // the next id. True if the file was written.
  bool SaveUGCSkin();
  // Writes `rt` to contents/pngName.png, creating the folder; `pngName` must be a plain file
  // name. False, with a log line and any older file left as it was, if it cannot.
  bool SaveRenderTextureToPNG(const std::shared_ptr<hr::RenderTexture>& rt,
                              const std::filesystem::path& contents, const std::string& pngName);

  void OnCreate() override;      // registers the instance
  void OnFirstFrame() override;  // dresses the model in the first skin
  void OnDebugGui() override;    // the "Save" button
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  void Dress(int id);
  void Film();
  bool Refuse(const std::string& why);

  int nowIndex = kFirstSkin;
};
