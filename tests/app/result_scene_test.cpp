// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "SessionFixture.h"
#include "app/scene/GameScene.h"
#include "gameplay/RunSignals.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace app_test {
namespace {

using ResultScene = SessionTest;

// Checks how the result and chest screens are wired and how they behave around the first frame.
// The tests compare object addresses with what Named finds, so a field pointing at a lookalike
// object still fails. The first test looks at the scene without running a frame of its own; the
// other three run one first and then read visibility, layout or the effect of a call on the level
// controller.
TEST_F(ResultScene, EveryArrayEntryIsNamedAfterItsFieldAndIndex) {
  app::GameSession& game = Start();
  const app::GameScene& scene = game.scene();
  const InGameUIController& results = *scene.results;
  const OpenBoxUIController& chest = *scene.chest;
  ASSERT_EQ(chest.boxImage.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(&chest.boxImage[i]->gameObject(), &Named("boxImage" + n));
    EXPECT_EQ(&chest.openLightImages[i]->gameObject(), &Named("openLightImages" + n));
    EXPECT_EQ(&chest.rewardBgImages[i]->gameObject(), &Named("rewardBgImages" + n));
    EXPECT_EQ(&chest.rewardObjs[i]->gameObject(), &Named("rewardObjs" + n));
    EXPECT_EQ(&chest.coinRewardNumTexts[i]->gameObject(), &Named("coinRewardNumTexts" + n));
  }
  ASSERT_EQ(results.resultImages.size(), 3u);
  ASSERT_EQ(chest.keyCountImage.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(&results.resultImages[i]->gameObject(), &Named("resultImages" + std::to_string(i)));
    EXPECT_EQ(&chest.keyCountImage[i]->gameObject(), &Named("keyCountImage" + std::to_string(i)));
  }
  EXPECT_EQ(results.openBoxNode.get(), &chest.gameObject());
  // This test has run no frame by here, so both Instance pointers have to be set by what Start
  // does.
  EXPECT_EQ(OpenBoxUIController::Instance.get(), &chest) << "registered while hidden";
  EXPECT_EQ(InGameUIController::Instance.get(), &results);
}

TEST_F(ResultScene, TheScreensWaitHiddenAndTheirMainButtonsSitInTheLowerHalf) {
  app::GameSession& game = Start();
  game.RunFrames(1);
  // Checks the whole parent chain, so a node passes when it or a parent is switched off.
  for (const char* node : {"winNode", "failNode", "openBoxNode", "unlockNewItemNode", "Unlock"})
    EXPECT_FALSE(Named(node).activeInHierarchy()) << node;
  for (const char* name :
       {"nomalGetBtn", "adsGetBtn", "unlockAdsBtn", "loseUnlockBtn", "failSkipBtn", "backSkipBtn",
        "adsGetKeyBtn", "cancelGetKeyBtn", "continueBtn"}) {
    const hr::Rect rect = hr::RectTransform::CanvasRectOf(Named(name));
    EXPECT_LT(rect.center().y, hr::Canvas::kReferenceSize.y / 2) << name;
  }
}

TEST_F(ResultScene, TheFloatingTextPopsForACoinAndAPerfectPress) {
  app::GameSession& game = Start();
  game.RunFrames(1);
  const hr::GameObject& floating = Named("TextAddOne");
  EXPECT_FALSE(floating.activeSelf());
  // No frame runs between the call and the check, so the text has to appear within AddGem itself.
  game.level().AddGem(1);
  EXPECT_TRUE(floating.activeSelf());
  EXPECT_EQ(floating.GetComponent<hr::Text>()->text, "+1");
  // The "+1" pop is still showing here, so the new text has to replace it at once, not wait its
  // turn.
  game.level().PerfectAct();
  EXPECT_EQ(floating.GetComponent<hr::Text>()->text, "Perfect!");
  game.RunFrames(30);  // 0.5 s: the pop is over
  EXPECT_FALSE(floating.activeSelf());
}

TEST_F(ResultScene, TheLevelControllersUnlockOpensTheUnlockPage) {
  app::GameSession& game = Start();
  game.RunFrames(1);
  game.level().UnlockSkin();
  EXPECT_TRUE(Named("Unlock").activeSelf());
  // Read without another frame: the animator must already be in "Open" when UnlockSkin returns.
  EXPECT_EQ(game.scene().unlockPage->animator->currentState(), "Open");
}

}  // namespace
}  // namespace app_test
