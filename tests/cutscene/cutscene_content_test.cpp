// SPDX-License-Identifier: MIT
// The finish piece's cut-scene in a section template: what the loader makes of it, and what
// it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "content/ContentLoader.h"
#include "content/MaterialLibrary.h"
#include "cutscene/DramaScript.h"
#include "cutscene/DramaScriptMaker.h"
#include "cutscene/TempScriptControl.h"
#include "gameplay/FinalLine.h"
#include "platform/engine/AnimationController.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/storage/Assets.h"
#include "support/AppTestSupport.h"

namespace app_test {
namespace {

using ::testing::HasSubstr;

// The fixture's finish with a scene: a walk for the runner, a guard with two orders, a
// volume that switches actors off.
constexpr const char* kFinishWithScene = R"({
  "name": "Finish", "kind": "FinalLine", "id": 2, "end": [6, 0, 0],
  "zones": [{"kind": "FinalLine", "position": [2, 0, 0], "center": [0, 1.5, 0], "size": [0.5, 3, 2]}],
  "cutscene": {
    "main": [{"delay": 0, "state": "Walk", "move": [2, 0, 0]}, {"delay": 0.5, "state": "Victory"}],
    "actors": [{"name": "Guard", "position": [5, 0, -1], "rotation": [0, -90, 0],
                "material": "guard", "color": [0.2, 0.3, 0.4], "speed": 4,
                "orders": [{"delay": 0.2, "move": [-1, 0, 0]}, {"delay": 0.2, "state": "Alert"}]}],
    "end": [{"position": [5, 0, 3], "center": [0, 1, 0], "size": [1, 2, 0.5]}]
  }
})";

// Loads a resource tree whose finish piece carries a cut-scene and looks at the objects the loader
// built. The constructor only writes the section file. The load waits for LoadFinish, so a test
// may replace the file first and choose whether a maker is passed. The table of broken scenes
// further down reuses the fixture, but calls the loader itself because it expects a refusal.
class CutSceneContentTest : public ::testing::Test {
 protected:
  CutSceneContentTest() {
    hr::Debug::SetConsoleEnabled(false);
    hr::Assets::SetRoot(FixtureResources());
    WriteFile(resources.section("Finish"), kFinishWithScene);
  }

  // The result is kept in the fixture rather than in a local, so the loaded content lasts as long
  // as the test uses the reference. A null maker is a valid argument and means that no director is
  // attached.
  SectionGround& LoadFinish(CutSceneMaker* maker) {
    content.emplace(ContentLoader(engine, materials, maker).Load(resources.root()));
    EXPECT_TRUE(*content) << content->error();
    return *(*content)->templates.Find("Finish");
  }

  ResourcesCopy resources;
  hr::Engine engine;
  MaterialLibrary materials;
  // Optional because there is no result until LoadFinish runs. Declared after the engine and the
  // materials, so it is destroyed before them.
  std::optional<ContentResult<GameContent>> content;
};

TEST_F(CutSceneContentTest, TheFinishLineCarriesTheDirectorAndThePieceItsCast) {
  DramaScriptMaker maker;
  SectionGround& finish = LoadFinish(&maker);
  const hr::SceneObject& line = *finish.sceneObject().FindChild("FinalLine");
  ASSERT_NE(line.Get<FinalLine>(), nullptr);
  const DramaScript* director = line.Get<DramaScript>();
  ASSERT_NE(director, nullptr);
  EXPECT_FALSE(director->IsPlay);
  ASSERT_EQ(director->MainActorScripts.Order.size(), 2u);
  EXPECT_EQ(director->MainActorScripts.Order[0].MoveTo, glm::vec3(2, 0, 0));
  EXPECT_EQ(director->MainActorScripts.Order[1].Animator, "Victory");
  // The second order has no "move" in the JSON, which reads as a zero offset: the actor plays
  // Victory where it stands.
  EXPECT_EQ(director->MainActorScripts.Order[1].MoveTo, glm::vec3(0));

  ASSERT_EQ(director->OtherActor.size(), 1u);
  ASSERT_EQ(director->OtherActorScripts.size(), 1u);
  EXPECT_EQ(director->OtherActorScripts[0].Order[0].Animator, "") << "no state: plays nothing";
  const TempScriptControl& guard = *director->OtherActor[0];
  EXPECT_EQ(guard.MoveSpeed, 4.0f);
  const hr::SceneObject& guardObject = guard.sceneObject();
  EXPECT_EQ(guardObject.name(), "Guard");
  // The cast hangs under the piece, not under the finish line zone, so the position from the JSON
  // is local to the piece and the guard is copied along with it.
  EXPECT_EQ(guardObject.parentObject(), &finish.sceneObject());
  EXPECT_EQ(guardObject.transform().localPosition(), glm::vec3(5, 0, -1));
  const hr::Collider& body = *guardObject.Get<hr::Collider>();
  EXPECT_TRUE(body.isBody) << "a body, so that it can walk into an end volume";
  EXPECT_FALSE(body.enabled()) << "off while it stands: every body costs every frame";
  EXPECT_FALSE(guardObject.CompareTag("Player")) << "the zones must not take it for a runner";
  // A jointed figure like the runners', dressed in the guard's material.
  const auto* figure = guardObject.FindInChildren<hr::SkinnedMeshRenderer>(true);
  ASSERT_NE(figure, nullptr);
  ASSERT_NE(figure->sharedMaterial(), nullptr);
  // Compared with the library's material of that name instead of the numbers in the JSON, so the
  // figure and the library have to agree.
  EXPECT_EQ(figure->sharedMaterial()->color(), materials.Find("guard")->color());
  EXPECT_GT(guardObject.FindAllInChildren<hr::MeshRenderer>(true).size(), 10u);
  EXPECT_NE(guardObject.FindInChildren<hr::AnimationController>(true), nullptr);

  // The volume is found by its name, but the tag is what counts in play: an actor that walks into
  // a volume tagged "end" switches itself off.
  const hr::SceneObject& end = *finish.sceneObject().FindChild("end");
  EXPECT_TRUE(end.CompareTag("end"));
  EXPECT_TRUE(end.Get<hr::Collider>()->isVolume());
}

// A copy has to point its references at its own children. If a copied director still referred to
// the template's guard, that guard would not lie under the copied track and IsChildOf would fail.
TEST_F(CutSceneContentTest, EveryCopyOfThePieceDirectsItsOwnCast) {
  DramaScriptMaker maker;
  SectionGround& finish = LoadFinish(&maker);
  // As a track is made: the piece copied onto the player's track, the track copied for the rival.
  hr::SceneObject& track = engine.CreateSceneObject("Root");
  engine.Copy(finish.sceneObject(), &track.transform());
  // This is a copy of a copy, so references already redirected once have to be redirected again.
  hr::SceneObject& rivalTrack = engine.Copy(track);
  for (const hr::SceneObject* root : {&track, &rivalTrack}) {
    const DramaScript& director = *root->FindInChildren<DramaScript>();
    const hr::SceneObject& guard = director.OtherActor[0]->sceneObject();
    EXPECT_TRUE(guard.transform().IsChildOf(root->transform())) << root->name();
  }
}

// The guard is still part of the piece without a maker. Only the DramaScript that would direct it
// is left out.
TEST_F(CutSceneContentTest, WithoutAMakerTheCastIsBuiltButNothingPlays) {
  SectionGround& finish = LoadFinish(nullptr);
  EXPECT_NE(finish.sceneObject().FindChild("Guard"), nullptr);
  EXPECT_EQ(finish.sceneObject().FindInChildren<DramaScript>(true), nullptr);
}

TEST_F(CutSceneContentTest, TheEmptyArrayOfOlderTemplatesMeansNoScene) {
  // The fixture's own finish still says "cutscene": [].
  WriteFile(resources.section("Finish"), ReadFile(FixtureResources() / "Sections/Finish.json"));
  DramaScriptMaker maker;
  EXPECT_EQ(LoadFinish(&maker).sceneObject().FindInChildren<DramaScript>(true), nullptr);
}

// One refused scene. The test wraps the value of "cutscene" in a complete section file, so a row
// holds just the part that is wrong.
struct BrokenScene {
  const char* label;
  const char* cutscene;  // the value of "cutscene" in a finish piece
  const char* where;     // what the message says after "<file>: "
  // The default lets a row leave the kind out. The first row sets "Plain" to get a piece with no
  // finish line zone.
  const char* kind = "FinalLine";
};

// Each message gives the path to the entry at fault, with list indexes counted from zero. For
// falling delays, 1 followed by 0.5 is refused at orders[1], the later entry. Equal delays are
// accepted, as the Guard's two orders at 0.2 in the good scene show.
const BrokenScene kBrokenScenes[] = {
    {"no finish line to start it", R"({"main": []})",
     "cutscene: needs exactly one FinalLine zone to start it, not 0", "Plain"},
    {"not an object", R"([{"delay": 0}])",
     "cutscene: must be an object (or [] for none), not array"},
    {"misspelt key", R"({"mian": []})", "cutscene.mian: unknown key"},
    {"order without delay", R"({"main": [{"state": "Walk"}]})", "cutscene.main[0].delay: missing"},
    {"negative delay", R"({"main": [{"delay": -0.5}]})",
     "cutscene.main[0].delay: must not be negative"},
    {"falling delays", R"({"actors": [{"name": "G", "orders": [{"delay": 1}, {"delay": 0.5}]}]})",
     "cutscene.actors[0].orders[1].delay: 0.5 comes after 1: orders play in list order"},
    {"state not a string", R"({"main": [{"delay": 0, "state": 3}]})",
     "cutscene.main[0].state: must be a string, not number"},
    {"actor without name", R"({"actors": [{"orders": []}]})", "cutscene.actors[0].name: missing"},
    {"two actors of one name", R"({"actors": [{"name": "G"}, {"name": "G"}]})",
     R"(cutscene.actors[1].name: "G" is already an actor's name)"},
    {"actor that cannot walk", R"({"actors": [{"name": "G", "speed": 0}]})",
     "cutscene.actors[0].speed: must be above zero"},
    {"end volume without size", R"({"end": [{"position": [1, 0, 0]}]})",
     "cutscene.end[0].size: missing"},
};

// GoogleTest finds this overload through the argument's namespace and prints the label instead of
// the raw bytes of the row.
void PrintTo(const BrokenScene& row, std::ostream* os) {
  *os << row.label;
}

class BrokenSceneTest : public CutSceneContentTest,
                        public ::testing::WithParamInterface<BrokenScene> {};

TEST_P(BrokenSceneTest, IsRefusedNamingTheFileAndTheEntry) {
  const BrokenScene& row = GetParam();
  // The kind is turned into a std::string because comparing two char pointers with == would
  // compare addresses. Any kind other than FinalLine gets no zones, which gives the "not 0" in the
  // first row's message.
  const std::string zones = std::string(row.kind) == "FinalLine"
                                ? R"("zones": [{"kind": "FinalLine", "size": [1, 1, 1]}], )"
                                : "";
  const std::filesystem::path file = resources.root() / "Sections" / "Bad.json";
  // Bad.json is added beside the good sections, so one bad file is enough to make the whole load
  // fail.
  WriteFile(file, std::string(R"({"name": "Bad", "kind": ")") + row.kind +
                      R"(", "id": 5, "end": [4, 0, 0], )" + zones + R"("cutscene": )" +
                      row.cutscene + "}");
  DramaScriptMaker maker;
  auto loaded = ContentLoader(engine, materials, &maker).Load(resources.root());
  ASSERT_FALSE(loaded);
  // The message spells the path with forward slashes on every platform, hence generic_string.
  EXPECT_THAT(loaded.error(), HasSubstr(file.generic_string() + ": " + row.where));
  // Loaded pieces are registered with the engine under their names, so a refused one must not be
  // left there half built.
  EXPECT_EQ(engine.FindAsset("Bad"), nullptr) << "nothing of it stays";
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenSceneTest, ::testing::ValuesIn(kBrokenScenes),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "order
                           // without delay" becomes "order_without_delay". The labels must stay
                           // distinct after this, since names within a suite have to be unique.
                           // The cast matters because isalnum is undefined for negative char
                           // values.
                           std::string name;
                           for (const char* c = info.param.label; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
}  // namespace app_test
