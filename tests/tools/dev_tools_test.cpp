// SPDX-License-Identifier: MIT
// The skin icon renderer, a developer's tool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/SkinStudioBuilder.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/files/OutputGuard.h"
#include "platform/render/OffscreenRenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderers.h"
#include "platform/render/Screen.h"
#include "platform/storage/Assets.h"
#include "platform/ui/Gui.h"
#include "support/FileFaults.h"
#include "support/TempDir.h"
#include "tools/SaveToPng.h"

namespace tools_test {
namespace {

namespace fs = std::filesystem;

// Tests a studio that films a model in one skin after another and saves each picture as a PNG
// icon. The fixture writes small one-colour skins into a scratch folder, points the shared asset
// root at it and installs a renderer that paints the whole picture in the colour of the skin worn.
// A press of Save goes from the GUI through the studio to a file, and the tests read a pixel back
// to learn which skin was filmed. Other tests call the studio directly, for a missing skin, a
// protected folder and saves that must be refused.
constexpr hr::Color kBare{1.0f, 0.0f, 1.0f, 1.0f};  // the model without a skin, as filmed

// A distinct colour for every skin id, so that a picture tells which skin it shows; whole
// bytes, so that it reads back from a PNG the same.
hr::Color SkinColor(int id) {
  // The modulo keeps every channel a whole byte: id 201 gives 7437, 18291 and 10653, so the bytes
  // 13, 115 and 157.
  auto byte = [](int value) { return static_cast<float>(value % 256) / 255.0f; };
  return {byte(id * 37), byte(id * 91), byte(id * 53), 1.0f};
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened gives an empty vector, so a comparison with bytes read earlier
  // fails if the file has gone.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<hr::Texture2D> ReadPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  return hr::Texture2D::Decode(bytes);
}

// Stands in for the GL renderer: films the studio's model as it is at that moment, the whole
// picture in the colour of the skin it wears.
class FilmsTheSkin final : public hr::OffscreenRenderer {
 public:
  bool Render(const hr::Camera& camera) override {
    // The search goes up to the camera's parent and down again, so the model must sit somewhere
    // under the same parent as the camera.
    const auto* model =
        camera.sceneObject().parentObject()->FindInChildren<hr::SkinnedMeshRenderer>();
    const auto& skin = model->sharedMaterial()->mainTexture();
    // One pixel stands for the whole skin because the fixture fills each skin with a single
    // colour.
    camera.targetTexture->pixels().Fill(skin ? skin->GetPixel(0, 0) : kBare);
    return true;
  }
};

class SkinIconRendererTest : public ::testing::Test {
 protected:
  SkinIconRendererTest() {
    hr::Debug::SetConsoleEnabled(false);
    for (int id = 201; id <= 204; ++id) {
      hr::Texture2D skin(2, 2);
      skin.Fill(SkinColor(id));
      WriteBytes(resources.path() / ("Texture/Charactor/Skin_" + std::to_string(id) + ".png"),
                 skin.EncodeToPNG());
    }
    // The root is set before the studio is built, so the skins it looks up are the four just
    // written.
    hr::Assets::SetRoot(resources.path());
    engine.Install<hr::Gui>();
    engine.Install<hr::OffscreenRenderSystem>(std::make_unique<FilmsTheSkin>());
    studio = &app::SkinStudioBuilder(engine).Build(caps());
    // This first frame draws the Save button; a click by label or a look at the last frame needs
    // it.
    engine.Tick();
  }
  // The asset root outlives the fixture, so it is put back here, before the members and their
  // folders are destroyed.
  ~SkinIconRendererTest() override { hr::Assets::SetRoot(hr::Assets::DefaultRoot()); }

  fs::path caps() const { return out.path() / "Textures" / "Caps"; }
  void PressSave() {
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(hr::Gui::Instance().ClickLabel("Save")) << "the button is drawn";
    engine.Tick();
  }
  const std::shared_ptr<hr::Texture2D>& Worn() const {
    return studio->meshRenderer->sharedMaterial()->mainTexture();
  }

  // Members are destroyed in reverse order, so the folders declared here outlast the engine that
  // uses them.
  hr::test::TempDir resources{"hr_skins"};
  hr::test::TempDir out{"hr_caps"};
  hr::Engine engine;
  SaveToPng* studio = nullptr;
  hr::LogCapture log;
};

TEST_F(SkinIconRendererTest, ThreeSavesWriteThreeIconsOfTheirOwnSkinsAndDressTheNext) {
  // Shared pointers compare by identity, so this also needs a second load of the same path to
  // return the same texture object.
  EXPECT_EQ(Worn(), hr::Assets::Load<hr::Texture2D>("Texture/Charactor/Skin_201"));
  for (int press = 0; press < 3; ++press) PressSave();
  for (int id = 201; id <= 203; ++id) {
    SCOPED_TRACE(id);
    const auto icon = ReadPng(caps() / ("Skin_" + std::to_string(id) + ".png"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width(), app::SkinStudioBuilder::kIconSize);
    EXPECT_EQ(icon->GetPixel(0, 0), SkinColor(id)) << "the picture of this skin, not the last";
    EXPECT_TRUE(log.Contains("@@@@__" + std::to_string(id)));
  }
  // Three saves take the index from 201 to 204: the last skin is put on but not yet filmed.
  EXPECT_FALSE(fs::exists(caps() / "Skin_204.png"));
  EXPECT_EQ(studio->NowIndex(), 204);
  EXPECT_EQ(Worn(), hr::Assets::Load<hr::Texture2D>("Texture/Charactor/Skin_204"));
}

TEST_F(SkinIconRendererTest, TheSaveButtonSitsTopLeftInFractionsOfTheScreenWidth) {
  const auto& drawn = hr::Gui::Instance().lastFrame();
  ASSERT_EQ(drawn.size(), 1u);
  const float w = static_cast<float>(hr::Screen::width());
  const float h = static_cast<float>(hr::Screen::height());
  EXPECT_EQ(drawn[0].label, "Save");
  // Only the top edge follows the screen's height; the button's own height is 0.04 of the width. A
  // screen of 1000 by 2000 would give 50, 40, 80 and 40.
  EXPECT_EQ(drawn[0].rect, (hr::Rect{0.05f * w, 0.02f * h, 0.08f * w, 0.04f * w}));
}

TEST_F(SkinIconRendererTest, ASkinWithoutATextureLeavesTheModelBareAndStillWritesItsIcon) {
  // The fixture writes skins 201 to 204 only, so 205 is the first id with no texture to load.
  studio->SetNowIndex(205);
  EXPECT_EQ(Worn(), nullptr);
  EXPECT_TRUE(studio->SaveUGCSkin());
  const auto icon = ReadPng(caps() / "Skin_205.png");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetPixel(0, 0), kBare);
}

// The icons belong in the content's icon folder; a studio pointed anywhere else in the content
// would write over the skins' own textures.
TEST_F(SkinIconRendererTest, OfTheContentOnlyItsIconFolderTakesTheIcons) {
  // The protected list is shared state, kept here and restored below; the checks in between do not
  // stop the test, so a failed one still reaches the restore.
  const auto guarded = hr::OutputGuard::Current();
  hr::OutputGuard::Protect(
      {{resources.path(), "the content folder", hr::OutputGuard::Scope::Folder}});
  const fs::path skins = resources.path() / "Texture" / "Charactor";
  const std::vector<std::uint8_t> skin = ReadBytes(skins / "Skin_201.png");
  // A colour unlike skin 201's, so a save that went through would change the bytes compared below.
  studio->renderTexture->pixels().Fill(SkinColor(1));
  EXPECT_FALSE(studio->SaveRenderTextureToPNG(studio->renderTexture, skins, "Skin_201"));
  EXPECT_EQ(ReadBytes(skins / "Skin_201.png"), skin);
  // The fixture makes no such folder under the resources, so success here also means that the
  // folder gets created.
  EXPECT_TRUE(studio->SaveRenderTextureToPNG(studio->renderTexture,
                                             resources.path() / "Textures" / "Caps", "Skin_201"));
  hr::OutputGuard::Protect(guarded);
  EXPECT_TRUE(fs::exists(resources.path() / "Textures" / "Caps" / "Skin_201.png"));
}

TEST_F(SkinIconRendererTest, AFileThatCannotBeWrittenIsRefusedAndLosesNothing) {
  const auto picture = studio->renderTexture;
  picture->pixels().Fill(SkinColor(1));
  fs::create_directories(caps());
  WriteBytes(caps() / "Skin_7.png", {1, 2, 3});
  // A plain file under this name makes it impossible to create the folder "blocked/Caps" in the
  // table below.
  WriteBytes(out.path() / "blocked", {0});
  struct Row {
    const char* label;
    std::shared_ptr<hr::RenderTexture> rt;
    fs::path folder;
    std::string name;
  };
  std::vector<Row> rows = {
      {"no picture", nullptr, caps(), "Skin_1"},
      {"a name that leads out of the folder", picture, caps(), "../Skin_1"},
      {"a name with a folder in it", picture, caps(), "sub/Skin_1"},
      {"an empty name", picture, caps(), ""},
      {"a folder under a file", picture, out.path() / "blocked" / "Caps", "Skin_1"},
  };
  // A folder that takes no new file refuses the one the picture is written to first.
  hr::test::FileFaults faults;
  if (faults.MakeReadOnly(caps()))
    rows.push_back({"a write that fails", picture, caps(), "Skin_7"});
  else
    std::cout << "[ NOTE     ] no read-only folder here: " << faults.skipReason() << '\n';
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // Clearing first makes the last line of the log belong to this row; the assertion after the
    // call keeps back() off an empty list.
    log.Clear();
    EXPECT_FALSE(studio->SaveRenderTextureToPNG(row.rt, row.folder, row.name));
    ASSERT_FALSE(log.lines().empty());
    EXPECT_THAT(log.lines().back().text, ::testing::StartsWith("SaveToPng: "));
    EXPECT_EQ(studio->inputTex, nullptr);
  }
  // This is where "../Skin_1" would land, one level above the icon folder.
  EXPECT_FALSE(fs::exists(out.path() / "Textures" / "Skin_1.png"));
  EXPECT_FALSE(fs::exists(caps() / "sub"));
  // The old icon was three bytes long, so a size of 3 shows that it was neither replaced nor cut
  // short.
  EXPECT_EQ(fs::file_size(caps() / "Skin_7.png"), 3u) << "the old icon is kept";
}

}  // namespace
}  // namespace tools_test
