// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "SessionFixture.h"
#include "content/GameContent.h"
#include "content/MaterialLibrary.h"
#include "platform/engine/AnimationController.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Input.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderers.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace app_test {
namespace {

// Checks the scene that a new session builds and how it behaves over its first frames. The early
// tests compare controller fields with the objects of the same name, which is only meaningful
// because another test proves those names unique. The later ones queue a key or click, advance the
// session with Tick or RunFrames, and read the runner, the level controller and the interface.
// Queued input takes effect in a following frame, so the order is to tick once for the first level
// reset, queue the input, then tick again.
const char* const kSceneObjects[] = {
    "GameController",
    "SimpleRunnerControl",
    "Body",
    "dust",
    "tailing",
    "start",
    "end",
    "MainCamera",
    "FakeRunner",
    "RivalBody",
    "Canvas",
    "GameUI",
    "LevelSlide",
    "LevelText",
    "GlobalGem",
    "Buttons0",
    "Buttons1",
    "Buttons2",
    "ButtonIcons0",
    "ButtonIcons1",
    "ButtonIcons2",
    "startRoot",
    "startGameBtn",
    "PerfectHint",
    "LevelTitle",
    "TempGemGet",
    "LevelPassUI",
    "LevelFailUI",
    "TestControl",
};

using SceneTest = SessionTest;

// Counts the names over all engine objects, leaving out the section templates, then compares the
// result with the list above and with the scene's own record of its objects.
TEST_F(SceneTest, EveryNamedObjectIsThereExactlyOnce) {
  app::GameSession& game = Start();
  std::map<std::string, int> counts;
  int inScene = 0;
  for (const hr::SceneObject* object : game.engine().Objects()) {
    // Only the topmost parent is asked whether it is an asset, so a part deep inside a template is
    // left out along with its root.
    const hr::SceneObject* root = object;
    while (root->parentObject()) root = root->parentObject();
    if (root->isAsset()) continue;  // the insides of the section templates
    ++counts[object->name()];
    ++inScene;
  }
  for (const char* name : kSceneObjects) {
    EXPECT_NE(game.Find(name), nullptr) << name;
    // Indexing the map adds a missing name with a count of 0, so an absent object is reported here
    // and again by the uniqueness loop below.
    EXPECT_EQ(counts[name], 1) << name;
  }
  for (const auto& [name, count] : counts) EXPECT_EQ(count, 1) << name << " is not unique";
  // Ties the scene's own collection to what the engine holds: an object made but not recorded
  // there, or recorded but gone from the engine, changes one of the two numbers.
  EXPECT_EQ(game.scene().objects.size(), static_cast<std::size_t>(inScene));
  // Templates are not scene objects, however their parts are named.
  EXPECT_EQ(game.Find("EndPoint"), nullptr);
}

TEST_F(SceneTest, EveryFieldRefersToTheObjectNamedAfterIt) {
  app::GameSession& game = Start();
  TestControl& level = game.level();
  EXPECT_EQ(level.startRoot.get(), &Named("startRoot"));
  EXPECT_EQ(level.LevelPassUI.get(), &Named("LevelPassUI"));
  EXPECT_EQ(level.LevelFailUI.get(), &Named("LevelFailUI"));
  EXPECT_EQ(level.GameUI.get(), &Named("GameUI"));
  EXPECT_EQ(level.PerfectHint.get(), &Named("PerfectHint"));
  EXPECT_EQ(&level.LevelSlide->sceneObject(), &Named("LevelSlide"));
  EXPECT_EQ(&level.LevelText->sceneObject(), &Named("LevelText"));
  EXPECT_EQ(&level.GlobalGem->sceneObject(), &Named("GlobalGem"));
  EXPECT_EQ(&level.LevelTitle->sceneObject(), &Named("LevelTitle"));
  EXPECT_EQ(&level.TempGemGet->sceneObject(), &Named("TempGemGet"));
  // The slider and the level label must sit below GameUI, so that switching that node off takes
  // them along with it.
  EXPECT_TRUE(level.LevelSlide->sceneObject().transform().IsChildOf(Named("GameUI").transform()));
  EXPECT_TRUE(level.LevelText->sceneObject().transform().IsChildOf(Named("GameUI").transform()));
  // The sizes are asserted first because the loop indexes both arrays up to 2.
  ASSERT_EQ(level.Buttons.size(), 3u);
  ASSERT_EQ(level.ButtonIcons.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const std::string index = std::to_string(i);
    EXPECT_EQ(&level.Buttons[i]->sceneObject(), &Named("Buttons" + index));
    EXPECT_EQ(&level.ButtonIcons[i]->sceneObject(), &Named("ButtonIcons" + index));
    // Each icon is a direct child of the button with the same index, so an icon paired with the
    // wrong button fails even though both names exist.
    EXPECT_EQ(level.ButtonIcons[i]->sceneObject().parentObject(), &Named("Buttons" + index));
  }
  EXPECT_EQ(level.Runner.get(), &game.runner());
  EXPECT_EQ(level.Configs, game.content().levels);
  // The level controller holds the very material the library hands out, not a copy, so recolouring
  // it through one is seen through the other.
  EXPECT_EQ(level.backGround, game.materials().ground());
  EXPECT_EQ(level.wall, game.materials().wall());
  // The list holds the addresses of the nine fields, so each material is reached through two
  // steps; the null check has to come before the second one.
  for (const auto* theme :
       {&level.evening, &level.sunset, &level.daybreak, &level.preBackGround1,
        &level.preBackGround2, &level.preBackGround3, &level.wall1, &level.wall2, &level.wall3}) {
    ASSERT_NE(*theme, nullptr);
    EXPECT_TRUE((*theme)->HasColor("_Color")) << (*theme)->name();
  }
  EXPECT_EQ(level.evening->name(), "evening");
  EXPECT_EQ(level.sunset->name(), "sunset");
  EXPECT_EQ(level.daybreak->name(), "daybreak");
  EXPECT_TRUE(level.preBackGround1->HasColor("_FogColor"));

  SimpleRunnerControl& runner = game.runner();
  EXPECT_EQ(&runner.sceneObject(), &Named("SimpleRunnerControl"));
  EXPECT_EQ(runner.fakeRunner.get(), &game.rival());
  EXPECT_EQ(runner.dust.get(), &Named("dust"));
  EXPECT_EQ(runner.tailing.get(), &Named("tailing"));
  EXPECT_EQ(&runner.meshRenderer->sceneObject(), &Named("BodyTorso"));
  EXPECT_TRUE(Named("BodyTorso").transform().IsChildOf(Named("Body").transform()));
  EXPECT_EQ(runner.bodyAnimator(), Named("Body").Get<hr::AnimationController>());
  EXPECT_GT(runner.BasicSpeed, 0.0f);
  EXPECT_EQ(&game.rival().sceneObject(), &Named("FakeRunner"));
  EXPECT_GT(game.rival().BasicSpeed, 0.0f);
  // The rival may be as fast as the runner but not faster, since a faster one can win the race
  // however well the player does.
  EXPECT_LE(game.rival().BasicSpeed, runner.BasicSpeed);
  EXPECT_NE(Named("RivalBody").Get<hr::AnimationController>(), nullptr);
  // A run advances along x, so an offset of 4 in z puts the rival beside the runner and level with
  // it at the start.
  EXPECT_EQ(game.rival().transform().position(),
            runner.transform().position() + glm::vec3(0, 0, 4));

  GameController& rig = game.rig();
  EXPECT_EQ(rig.start.get(), &Named("start"));
  EXPECT_EQ(rig.end.get(), &Named("end"));
  // Both camera marks are children of the runner, so they move along with it during the run.
  EXPECT_EQ(Named("start").parentObject(), &runner.sceneObject());
  EXPECT_EQ(Named("end").parentObject(), &runner.sceneObject());
  EXPECT_EQ(&rig.mainCamera->sceneObject(), &Named("MainCamera"));
  EXPECT_EQ(Named("MainCamera").tag(), "MainCamera");
  EXPECT_EQ(hr::Camera::main(), rig.mainCamera.get());
  // These fields are expected to stay unset in the built scene; filling them in the builder would
  // fail the test.
  EXPECT_EQ(rig.levelsConfig, nullptr);
  EXPECT_FALSE(rig.startPoint);
  EXPECT_TRUE(rig.Plain1.empty() && rig.Plain5.empty());
}

// Runs the same checks on both runners, with the object's name added to any failure message. The
// body must be a solid collider of human height, not a trigger.
TEST_F(SceneTest, RunnersArePeopleTaggedForTheZones) {
  app::GameSession& game = Start();
  for (const hr::SceneObject* object :
       {&game.runner().sceneObject(), &game.rival().sceneObject()}) {
    SCOPED_TRACE(object->name());
    EXPECT_EQ(object->tag(), "Player");
    const hr::Collider* body = object->Get<hr::Collider>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isBody);
    EXPECT_FALSE(body->isTrigger);
    EXPECT_GT(body->size.y, 1.5f);
    EXPECT_LT(body->size.y, 2.0f);
    EXPECT_LT(body->size.x, 1.0f);
    // A collider 1.8 high must have its centre at 0.9, which puts its underside at height 0, on
    // the object's origin.
    EXPECT_FLOAT_EQ(body->center.y, body->size.y / 2);  // standing on its origin
  }
  EXPECT_FLOAT_EQ(hr::Canvas::kReferenceSize.x, 1080.0f);
  EXPECT_NE(Named("Canvas").Get<hr::Canvas>(), nullptr);
}

TEST_F(SceneTest, FirstFrameResetsTheFirstLevel) {
  app::GameSession& game = Start();
  // One frame is enough for the first reset; the texts, node states and colours below are its
  // result.
  game.Tick();
  TestControl& level = game.level();
  EXPECT_EQ(level.LevelText->text, "Level1");
  EXPECT_EQ(level.GlobalGem->text, "0");
  EXPECT_TRUE(Named("startRoot").activeFlag());
  EXPECT_FALSE(Named("GameUI").activeFlag());
  EXPECT_FALSE(Named("LevelPassUI").activeFlag());
  EXPECT_FALSE(Named("LevelFailUI").activeFlag());
  EXPECT_FALSE(Named("PerfectHint").activeFlag());
  EXPECT_FALSE(Named("FakeRunner").activeFlag());
  // The skybox is compared as the same material object, while the ground and wall below keep their
  // own materials and are compared by colour alone.
  EXPECT_EQ(hr::RenderSettings::skybox(), level.evening);
  EXPECT_EQ(game.materials().ground()->GetColor("_Color"),
            level.preBackGround1->GetColor("_Color"));
  EXPECT_EQ(game.materials().wall()->GetColor("_Color"), level.wall1->GetColor("_Color"));
  // Level 1 plays the table's second recipe, which has no random pieces and so no buttons.
  EXPECT_TRUE(level.WiredModes().empty());
  EXPECT_EQ(game.rival().Brain, 0.49f);
}

TEST_F(SceneTest, StartButtonClickStartsTheRun) {
  app::GameSession& game = Start();
  game.Tick();
  // Sends a real click at the button's place on screen, so the test also fails if something lies
  // over the button or its layout is off. The tick before it is the one that resets the level and
  // shows the start screen.
  hr::Input::QueueClick(hr::UiSystem::ScreenCenter(Named("startGameBtn")));
  game.Tick();
  EXPECT_TRUE(game.runner().IsRun);
  EXPECT_TRUE(game.level().IsPlay());
  EXPECT_TRUE(Named("FakeRunner").activeFlag());
  EXPECT_TRUE(Named("GameUI").activeFlag());
  EXPECT_FALSE(Named("startRoot").activeFlag());
  ASSERT_NE(game.Find("Root"), nullptr);  // made during play, found by name all the same
  EXPECT_EQ(game.Find("Root"), game.level().root());
}

TEST_F(SceneTest, ProgressBarFillFollowsTheRun) {
  app::GameSession& game = Start();
  game.Tick();
  hr::Input::QueueKeyDown(hr::KeyCode::Space);
  // At 60 frames a second this is half a second, enough to move the slider off 0 but too short to
  // reach the finish at 1.
  game.RunFrames(30);
  const hr::Slider& slider = *game.level().LevelSlide;
  EXPECT_GT(slider.value(), 0.0f);
  EXPECT_LT(slider.value(), 1.0f);
  // The slider's fill is the home screen's progress image.
  const hr::Image* fill = Named("progressImage").Get<hr::Image>();
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->type, hr::ImageType::Filled);
  // The fill is compared with the normalized value because a fill amount runs from 0 to 1,
  // whatever range the slider itself uses.
  EXPECT_FLOAT_EQ(fill->fillAmount(), slider.normalizedValue());
}

TEST_F(SceneTest, KeysPressTheButtonsTheyStandFor) {
  app::GameSession& game = Start();
  // Must be set before the first tick, whose reset picks the recipe from it; without it the
  // session opens on level 1, which wires no movement buttons.
  hr::Preferences::SetInt("Level", 0);  // the recipe with three modes
  game.Tick();
  EXPECT_EQ(game.level().WiredModes(),
            (std::vector<WalkType>{WalkType::Crawl, WalkType::Rope, WalkType::Climb}));
  // Alpha1 stands for the first wired mode, Crawl. The start screen is still up, so the press must
  // not set the runner going.
  hr::Input::QueueKeyDown(hr::KeyCode::Alpha1);
  game.Tick();
  EXPECT_FALSE(game.runner().IsRun);  // a movement key before the start only vibrates
  hr::Input::QueueKeyDown(hr::KeyCode::Space);
  game.Tick();
  ASSERT_TRUE(game.runner().IsRun);
  EXPECT_EQ(game.runner().NowType, WalkType::Run);
  hr::Input::QueueKeyDown(hr::KeyCode::Alpha1);  // between sections: a free switch to Crawl
  game.Tick();
  EXPECT_EQ(game.runner().NowType, WalkType::Crawl);
  hr::Input::QueueKeyDown(hr::KeyCode::Space);  // the start screen is gone: no second start
  game.Tick();
  EXPECT_EQ(game.level().root(), game.Find("Root"));
}

TEST_F(SceneTest, CameraKeepsRidingWithTheRunnerOnceTheGlideHasEnded) {
  app::GameSession& game = Start();
  game.Tick();
  hr::Input::QueueKeyDown(hr::KeyCode::Space);
  // Ten seconds at 60 frames a second.
  game.RunFrames(600);  // the short level is over and the camera has settled on the run view
  // If the glide were still on, the distance checked below would measure the glide and not the
  // riding, so the test stops here.
  ASSERT_FALSE(game.rig().isLerp);
  // Moves the runner 50 units in one jump. The end mark is its child and jumps too, so a camera
  // that only eased towards it would still be far away after the single tick that follows.
  game.runner().transform().Translate({50, 0, 0}, hr::Space::World);
  game.Tick();
  const glm::vec3 camera = Named("MainCamera").transform().position();
  EXPECT_LT(glm::distance(camera, Named("end").transform().position()), 0.1f);
}

}  // namespace
}  // namespace app_test
