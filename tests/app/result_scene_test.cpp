// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "SessionFixture.h"
#include "app/scene/GameScene.h"
#include "gameplay/RunSignals.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace app_test {
namespace {

using ResultScene = SessionTest;

// Checks how the result screens are wired and how they react, using a session that each test
// starts through the fixture. Controller fields are compared by address with the scene objects
// looked up by name, so a field bound to the wrong object fails even if that object looks the
// same. The later tests run one frame first, then call the level controller directly and read the
// floating text or the unlock page.
TEST_F(ResultScene, EveryArrayEntryIsNamedAfterItsFieldAndIndex) {
  app::GameSession& game = Start();
  const app::GameScene& scene = game.scene();
  const InGameUIController& results = *scene.results;
  const OpenBoxUIController& chest = *scene.chest;
  // Stops the test here if the array is short, since the loop below indexes it from 0 to 8.
  ASSERT_EQ(chest.boxImage.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(&chest.boxImage[i]->sceneObject(), &Named("boxImage" + n));
    EXPECT_EQ(&chest.openLightImages[i]->sceneObject(), &Named("openLightImages" + n));
    EXPECT_EQ(&chest.rewardBgImages[i]->sceneObject(), &Named("rewardBgImages" + n));
    EXPECT_EQ(&chest.rewardObjs[i]->sceneObject(), &Named("rewardObjs" + n));
    EXPECT_EQ(&chest.coinRewardNumTexts[i]->sceneObject(), &Named("coinRewardNumTexts" + n));
  }
  ASSERT_EQ(results.resultImages.size(), 3u);
  ASSERT_EQ(chest.keyCountImage.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(&results.resultImages[i]->sceneObject(), &Named("resultImages" + std::to_string(i)));
    EXPECT_EQ(&chest.keyCountImage[i]->sceneObject(), &Named("keyCountImage" + std::to_string(i)));
  }
  EXPECT_EQ(results.openBoxNode.get(), &chest.sceneObject());
  EXPECT_EQ(OpenBoxUIController::Instance.get(), &chest) << "registered while hidden";
  EXPECT_EQ(InGameUIController::Instance.get(), &results);
}

TEST_F(ResultScene, TheScreensWaitHiddenAndTheirMainButtonsSitInTheLowerHalf) {
  app::GameSession& game = Start();
  game.RunFrames(1);
  for (const char* node : {"winNode", "failNode", "openBoxNode", "unlockNewItemNode", "Unlock"})
    EXPECT_FALSE(Named(node).isShown()) << node;
  for (const char* name :
       {"nomalGetBtn", "adsGetBtn", "unlockAdsBtn", "loseUnlockBtn", "failSkipBtn", "backSkipBtn",
        "adsGetKeyBtn", "cancelGetKeyBtn", "continueBtn"}) {
    const hr::Rect rect = hr::UiRect::CanvasRectOf(Named(name));
    // Canvas y grows upwards, so a centre below half the reference height lies in the lower half
    // of the screen.
    EXPECT_LT(rect.center().y, hr::Canvas::kReferenceSize.y / 2) << name;
  }
}

TEST_F(ResultScene, TheFloatingTextPopsForACoinAndAPerfectPress) {
  app::GameSession& game = Start();
  game.RunFrames(1);
  const hr::SceneObject& floating = Named("TextAddOne");
  EXPECT_FALSE(floating.activeFlag());
  // No frame runs between this call and the checks, so the text has to appear within AddGem
  // itself.
  game.level().AddGem(1);
  EXPECT_TRUE(floating.activeFlag());
  EXPECT_EQ(floating.Get<hr::Text>()->text, "+1");
  // The coin's pop is still showing here, so the same text object has to take over the new words.
  game.level().PerfectAct();
  EXPECT_EQ(floating.Get<hr::Text>()->text, "Perfect!");
  game.RunFrames(30);  // 0.5 s: the pop is over
  EXPECT_FALSE(floating.activeFlag());
}

TEST_F(ResultScene, TheLevelControllersUnlockOpensTheUnlockPage) {
  app::GameSession& game = Start();
  game.RunFrames(1);
  game.level().UnlockSkin();
  EXPECT_TRUE(Named("Unlock").activeFlag());
  // No frame has run since UnlockSkin, so the animator must already have entered this state during
  // the call.
  EXPECT_EQ(game.scene().unlockPage->animator->currentState(), "Open");
}

}  // namespace
}  // namespace app_test
