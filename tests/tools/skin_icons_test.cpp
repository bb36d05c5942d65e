// SPDX-License-Identifier: MIT
// Skin icons rendered by the game itself: the batch behind --render-skin-icons, and the icons
// the game ships.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SkinIconBatch.h"
#include "app/SkinIconFingerprint.h"
#include "app/scene/SkinStudioBuilder.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/render/GlOffscreenContext.h"
#include "platform/render/GlOffscreenRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenRenderSystem.h"
#include "platform/render/Texture2D.h"
#include "support/PinGlDriver.h"
#include "support/TempDir.h"
#include "tools/SaveToPng.h"

namespace tools_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The path is built from the HR_SOURCE_DIR macro, so the tests read the resources in the source
// tree, whatever directory they are run from.
fs::path GameResources() {
  return fs::path(HR_SOURCE_DIR) / "resources";
}

// A file that cannot be opened throws nothing here: the stream iterators are at their end at once
// and Decode gets an empty vector. Callers check the result for null before they touch a pixel.
std::shared_ptr<hr::Texture2D> ReadPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Braces around two iterators still pick the range constructor, because an iterator does not
  // convert to a byte. They also keep the line from being read as a function declaration.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  return hr::Texture2D::Decode(bytes);
}

// With exceptions turned off, a missing or malformed file gives a discarded value instead of a
// throw. Such a value is not an object, so is_object() is the check that catches both cases.
nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

struct IdsCase {
  const char* text;
  std::vector<int> ids;  // empty: refused
};

class ParseIdsTest : public ::testing::TestWithParam<IdsCase> {};

TEST_P(ParseIdsTest, TakesCatalogueIdsAndRangesOfThem) {
  std::string error;
  const auto ids = app::SkinIconBatch::ParseIds(GetParam().text, error);
  if (GetParam().ids.empty()) {
    EXPECT_FALSE(ids) << GetParam().text;
    // A refusal has to come with a reason; an unset result alone is not enough.
    EXPECT_FALSE(error.empty());
  } else {
    ASSERT_TRUE(ids) << error;
    // Vectors are compared in order, so "5,201,1" has to come back as 5, 201, 1 and not sorted.
    EXPECT_EQ(*ids, GetParam().ids);
  }
}

// Gaps are forgiven only inside a range: 11-102 skips from 12 to 101, yet 300 by itself and 0-3
// are refused. So are a range that runs backwards, one without an end, a list with a blank item,
// and words.
INSTANTIATE_TEST_SUITE_P(Ids, ParseIdsTest,
                         ::testing::Values(IdsCase{"201-203", {201, 202, 203}},
                                           IdsCase{"5,201,1", {5, 201, 1}},
                                           // Ranges step over the gaps between catalogues.
                                           IdsCase{"11-102", {11, 12, 101, 102}},
                                           IdsCase{"212", {212}}, IdsCase{"300", {}},
                                           IdsCase{"0-3", {}}, IdsCase{"203-201", {}},
                                           IdsCase{"201-", {}}, IdsCase{"201,,202", {}},
                                           IdsCase{"skins", {}}, IdsCase{"", {}}));

TEST(SkinIconBatchTest, TheCataloguesAreEverySkinOnce) {
  const std::vector<int> ids = app::SkinIconBatch::CatalogueIds();
  // The total is pinned, so adding or removing a skin means changing this number too. Comparing
  // with the size of a set on the next line catches an id listed twice, which the total alone
  // could hide.
  EXPECT_EQ(ids.size(), 36u);
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
}

// The real thing: OpenGL in an offscreen context, films the model in two skins.
TEST(SkinIconBatchTest, RendersIconsOffscreenThatShowTheModelInItsSkin) {
  hr::Debug::SetConsoleEnabled(false);
  // The last argument makes setenv replace a value that is already there. It has to happen before
  // the context is created, while SDL can still choose its video driver by it.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // the test registration picks "dummy", without GL
  {
    std::string error;
    // The probe only finds out whether OpenGL works here. Its scope ends before Run is called, so
    // the batch never runs beside a second live context of the test's own.
    const auto probe = hr::GlOffscreenContext::Create(error);
    if (!probe) GTEST_SKIP() << "no OpenGL context can be made here: " << error;
    hr::test::PinGlDriver();
  }
  hr::test::TempDir out("hr_icons");
  app::SkinIconBatch::Job job;
  job.ids = {201, 5};
  job.out = out.path();
  job.resources = GameResources();
  std::ostringstream written;
  std::ostringstream problems;
  ASSERT_EQ(app::SkinIconBatch::Run(job, written, problems), 0) << problems.str();
  // One line per icon, in the order of job.ids: 201 comes before 5 although it is larger.
  // generic_string() gives forward slashes on every platform, so the expected text does too.
  EXPECT_EQ(written.str(), (out.path() / "Skin_201.png").generic_string() + "\n" +
                               (out.path() / "Skin_5.png").generic_string() + "\n");

  // Collected across the loop because the last check compares the two icons with each other.
  std::vector<hr::Color> centres;
  for (const char* name : {"Skin_201.png", "Skin_5.png"}) {
    SCOPED_TRACE(name);
    const auto icon = ReadPng(out.path() / name);
    ASSERT_NE(icon, nullptr);
    const int side = app::SkinStudioBuilder::kIconSize;
    ASSERT_EQ(icon->width(), side);
    ASSERT_EQ(icon->height(), side);
    EXPECT_EQ(icon->GetPixel(0, 0).a, 0.0f) << "the background is cut out";
    const hr::Color centre = icon->GetPixel(side / 2, side / 2);
    EXPECT_EQ(centre.a, 1.0f) << "the model stands in the middle";
    centres.push_back(centre);
  }
  // Both entries exist by now: a failed ASSERT in the loop would have ended the test before this
  // line.
  EXPECT_NE(centres[0], centres[1]) << "each icon shows its own skin";

  const nlohmann::json manifest = ReadJson(out.path() / app::SkinIconBatch::kManifest);
  // The texture part depends only on the resources and the id, so it can be worked out again here
  // and compared whole. The other parts are only checked for carrying a hash.
  EXPECT_EQ(manifest["Skin_201"]["texture"],
            app::SkinIconFingerprint::TextureOf(GameResources(), 201));
  for (const char* part : {"model", "pose", "camera", "renderer"})
    EXPECT_THAT(manifest["Skin_201"][part].get<std::string>(), HasSubstr("fnv1a64:")) << part;
}

// The studio as the batch builds it, without a renderer: what the fingerprints are taken of.
class StudioTest : public ::testing::Test {
 protected:
  // The builder is a temporary; what stays is the studio it leaves in the engine, held by
  // reference. One tick follows, so every fingerprint is taken of a studio that has been through a
  // frame.
  StudioTest() : studio(app::SkinStudioBuilder(engine).Build(folder.path())) {
    hr::Debug::SetConsoleEnabled(false);
    engine.Tick();
  }
  // Nothing is cached: each call reads the studio as it stands, which is how the tests see the
  // effect of a change.
  app::SkinIconFingerprint Now(int id = 201) const {
    return app::SkinIconFingerprint::Of(studio, GameResources(), id);
  }
  hr::SceneObject& Model() { return *engine.Find("SkinModel"); }
  hr::SceneObject& Lens() { return *engine.Find("SkinCamera"); }

  // The order of these three members matters. Members are initialised as declared, and studio is
  // built from both folder and engine, so it has to stay last.
  hr::test::TempDir folder{"hr_studio"};
  hr::Engine engine;
  SaveToPng& studio;
};

// Each thing that makes the picture moves its own part of the fingerprint and no other.
TEST_F(StudioTest, EachPartOfTheFingerprintFollowsWhatItNames) {
  const app::SkinIconFingerprint before = Now();
  EXPECT_EQ(Now(), before) << "the same studio, the same fingerprint";
  // Another skin on the same figure moves the texture part and leaves the model part alone.
  EXPECT_NE(Now(5).texture, before.texture);
  EXPECT_EQ(Now(5).model, before.model);

  struct Change {
    const char* what;
    std::function<void()> apply;
    // A pointer to member names the one part this change is expected to move, so a single loop can
    // check every entry.
    std::string app::SkinIconFingerprint::*part;
  };
  const std::vector<Change> changes{
      {"a limb's size", [&] { Model().FindInChildren<hr::MeshRenderer>()->size *= 1.01f; },
       &app::SkinIconFingerprint::model},
      {"the outfit's colour",
       [&] {
         Model().FindInChildren<hr::MeshRenderer>()->material().setColor({1, 0.9f, 1, 1});
       },
       &app::SkinIconFingerprint::model},
      {"the figure's turn",
       [&] {
         // The angle is set, not added. The entry therefore only tests something while the studio
         // is built with a turn other than 26 degrees; the same goes for the camera's position
         // below.
         Model().transform().setLocalEulerAngles({0.0f, 26.0f, 0.0f});
       },
       &app::SkinIconFingerprint::pose},
      {"a joint's bend",
       [&] {
         hr::Transform& joint = Model().transform().GetChild(0);
         // Added to the present position, so this is a change whatever the joint started from.
         joint.setLocalPosition(joint.localPosition() + glm::vec3(0.0f, 0.001f, 0.0f));
       },
       &app::SkinIconFingerprint::pose},
      {"the camera's place",
       [&] {
         Lens().transform().setLocalPosition({0.0f, 1.25f, 4.0f});
       },
       &app::SkinIconFingerprint::camera},
      {"the camera's lens", [&] { studio.textCamera->fieldOfView = 31.0f; },
       &app::SkinIconFingerprint::camera},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Changes are not undone. Each is measured against the studio as the previous entries left it,
    // not against the fingerprint taken at the start.
    const app::SkinIconFingerprint was = Now();
    change.apply();
    const app::SkinIconFingerprint is = Now();
    EXPECT_NE(is.*change.part, was.*change.part);
    // The renderer is in this list although no entry names it, so it has to hold still through
    // every change.
    for (auto part : {&app::SkinIconFingerprint::texture, &app::SkinIconFingerprint::model,
                      &app::SkinIconFingerprint::pose, &app::SkinIconFingerprint::camera,
                      &app::SkinIconFingerprint::renderer})
      if (part != change.part) {
        EXPECT_EQ(is.*part, was.*part);
      }
  }
}

// The icons the result screens show are the ones this tool made from the textures, the model,
// the pose, the camera and the renderer as they are.
TEST_F(StudioTest, EveryShippedIconWasMadeFromWhatMakesItsPictureNow) {
  const fs::path caps = GameResources() / app::SkinStudioBuilder::kCapsFolder;
  const nlohmann::json manifest = ReadJson(caps / app::SkinIconBatch::kManifest);
  // value() below throws on anything but an object, so the test has to stop here if the manifest
  // could not be read.
  ASSERT_TRUE(manifest.is_object()) << caps.generic_string() << "/icons.json is missing";
  for (const int id : app::SkinIconBatch::CatalogueIds()) {
    const std::string icon = "Skin_" + std::to_string(id);
    SCOPED_TRACE(icon);
    const auto picture = ReadPng(caps / (icon + ".png"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), app::SkinStudioBuilder::kIconSize);
    // An icon without an entry yields null, which differs from any fingerprint object, so a
    // forgotten icon fails here like an outdated one.
    EXPECT_EQ(nlohmann::json(manifest.value(icon, nlohmann::json())),
              nlohmann::json(Now(id).ToJson()))
        << "what makes the icon changed since it was made: run hushrun --render-skin-icons";
  }
}

// Pixels of two pictures of one size whose channels differ by more than `tolerance` (0..255).
int PixelsApart(const hr::Texture2D& a, const hr::Texture2D& b, int tolerance) {
  // The loop's bound comes from x alone, so y must hold at least as many bytes.
  const auto& x = a.pixels();
  const auto& y = b.pixels();
  int apart = 0;
  // Four bytes make a pixel. Writing i + 3 < size instead of i < size - 3 avoids unsigned
  // wrap-around when the picture is empty.
  for (std::size_t i = 0; i + 3 < x.size(); i += 4)
    for (std::size_t c = 0; c < 4; ++c)
      if (std::abs(int(x[i + c]) - int(y[i + c])) > tolerance) {
        // Leaving the inner loop counts a pixel once however many of its channels differ. With a
        // tolerance of 4, a difference of 4 passes and one of 5 counts.
        ++apart;
        break;
      }
  return apart;
}

// The studio filmed with OpenGL, as the batch does it.
class StudioFilmTest : public ::testing::Test {
 protected:
  // A channel may differ by this much (of 255) from the shipped icon: what another build of the
  // same driver rounds differently at the figure's soft edges. In that many pixels at most.
  static constexpr int kChannelTolerance = 4;
  // About 0.02 percent of the picture. The film test uses the limit both ways: a fresh render must
  // stay within it and a turned figure must exceed it.
  static constexpr int kPixelsBeyond = 16;  // of 65,536

  // This is SetUp and not a constructor because a skip or a failed ASSERT here keeps the test body
  // from running. TearDown still runs then, and resetting pointers that were never filled does
  // nothing.
  void SetUp() override {
    hr::Debug::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    context_ = hr::GlOffscreenContext::Create(error);
    if (!context_) GTEST_SKIP() << "no OpenGL context can be made here: " << error;
    hr::test::PinGlDriver();
    auto renderer = hr::GlOffscreenRenderer::Create(error);
    ASSERT_NE(renderer, nullptr) << error;
    engine_ = std::make_unique<hr::Engine>();
    // The renderer is handed over to the engine, so it lives as long as the engine does.
    engine_->Install<hr::OffscreenRenderSystem>(std::move(renderer));
    studio_ = &app::SkinStudioBuilder(*engine_).Build(out_.path());
    engine_->Tick();
  }
  void TearDown() override {
    // The engine goes first because the renderer inside it holds OpenGL objects, which need the
    // context to be released. studio_ must not be used after this.
    engine_.reset();
    context_.reset();
  }

  // The picture makes the round trip through a PNG, as the shipped icons did. Filming an id again
  // writes to the same file name, but pictures returned earlier stay valid because they were
  // decoded into memory.
  std::shared_ptr<hr::Texture2D> Film(int id) {
    studio_->SetNowIndex(id);
    EXPECT_TRUE(studio_->SaveUGCSkin());
    return ReadPng(out_.path() / ("Skin_" + std::to_string(id) + ".png"));
  }

  std::unique_ptr<hr::GlOffscreenContext> context_;
  hr::test::TempDir out_{"hr_film"};
  std::unique_ptr<hr::Engine> engine_;
  SaveToPng* studio_ = nullptr;
};

TEST_F(StudioFilmTest, AFreshRenderMatchesTheShippedIconAndARenderingChangeDoesNot) {
  const fs::path caps = GameResources() / app::SkinStudioBuilder::kCapsFolder;
  const auto shipped = ReadPng(caps / "Skin_201.png");
  ASSERT_NE(shipped, nullptr);
  const auto fresh = Film(201);
  ASSERT_NE(fresh, nullptr);
  // An EXPECT, so the second half still runs when the shipped icon is out of date.
  EXPECT_LE(PixelsApart(*fresh, *shipped, kChannelTolerance), kPixelsBeyond)
      << "Skin_201.png is not what the game renders now: run hushrun --render-skin-icons";

  // As small a change as a rendering fault makes: the figure a degree further round.
  engine_->Find("SkinModel")->transform().setLocalEulerAngles({0.0f, 26.0f, 0.0f});
  const auto turned = Film(201);
  ASSERT_NE(turned, nullptr);
  // This guards the limits themselves: if they were loose enough to let one degree of turn
  // through, the match above would prove nothing.
  EXPECT_GT(PixelsApart(*turned, *shipped, kChannelTolerance), kPixelsBeyond);
}

}  // namespace
}  // namespace tools_test
