// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>

#include "ScreensFixture.h"
#include "gameplay/TestControl.h"
#include "platform/engine/AnimationController.h"
#include "platform/engine/Tweens.h"
#include "platform/storage/Assets.h"
#include "ui/GameProgress.h"
#include "ui/TextAddOne.h"
#include "ui/UnlockPage.h"

namespace screens_test {
namespace {

// Runs the progress fill, the unlock page and the floating text through simulated time and checks
// what each shows at chosen moments. The fixture installs the tweens, points the asset root at the
// project's resources and wires the widgets beside a level controller whose unlock callback only
// records the skin index. Tests start an action on a widget, advance the engine in steps of a
// sixtieth of a second and read the widget's state. Changes are therefore checked a little before
// and a little after they are due, not at an exact instant.
constexpr float kStep = 1.0f / 60.0f;

// The three widgets on bare objects over the game's own skin icons, with a level controller
// whose unlock page is counted.
class WidgetsTest : public ScreensTest {
 protected:
  WidgetsTest() {
    engine.Install<hr::Tweens>();
    // Kept for the destructor, because the asset root is shared by the whole process.
    previousRoot = hr::Assets::Root();
    hr::Assets::SetRoot(std::filesystem::path(HR_SOURCE_DIR) / "resources");
    hr::SceneObject& levelObject = engine.CreateSceneObject("TestControl");
    TestControl& control = levelObject.Add<TestControl>();
    control.Unlock = [this](int index) { unlocked.push_back(index); };
    level = hr::Ref<TestControl>(control);

    hr::SceneObject& widget = engine.CreateSceneObject("GameProgress");
    GameProgress& p = widget.Add<GameProgress>();
    p.Background = hr::Ref<hr::Image>(
        engine.CreateSceneObject("Background", &widget.transform()).Add<hr::Image>());
    p.IconSelf = hr::Ref<hr::Image>(
        engine.CreateSceneObject("IconSelf", &widget.transform()).Add<hr::Image>());
    p.Progress = hr::Ref<hr::Text>(
        engine.CreateSceneObject("Progress", &widget.transform()).Add<hr::Text>());
    progress = hr::Ref<GameProgress>(p);

    hr::SceneObject& pageObject = engine.CreateSceneObject("Unlock");
    UnlockPage& u = pageObject.Add<UnlockPage>();
    u.Icon = hr::Ref<hr::Image>(
        engine.CreateSceneObject("Icon", &pageObject.transform()).Add<hr::Image>());
    u.animator = hr::Ref<hr::AnimationController>(pageObject.Add<hr::AnimationController>());
    // Put to sleep only after the icon and the animator are wired; Unlock is what activates it
    // again.
    pageObject.SetActive(false);
    page = hr::Ref<UnlockPage>(u);

    hr::SceneObject& textObject = engine.CreateSceneObject("TextAddOne");
    textObject.Add<hr::Text>();
    textObject.Add<hr::Outline>();
    floating = hr::Ref<TextAddOne>(textObject.Add<TextAddOne>());
    // One frame lets the new components settle before a test begins. The floating text, for one,
    // has to be hidden by then.
    Frames(1);
  }
  ~WidgetsTest() override { hr::Assets::SetRoot(previousRoot); }

  void Frames(int count) { engine.RunFrames(count, kStep); }
  // Rounds to the nearest whole frame. The cast alone cuts off the fraction, so 0.3 s coming out
  // just under 18 frames would run only 17.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }
  std::string Label() const { return progress->Progress->text; }

  hr::Ref<TestControl> level;
  hr::Ref<GameProgress> progress;
  hr::Ref<UnlockPage> page;
  hr::Ref<TextAddOne> floating;
  std::vector<int> unlocked;
  std::filesystem::path previousRoot;
};

// Each row is looked at after 1.0 s, when a fill must still be short of its aim, and after 1.3 s,
// when it must be done. An unlock takes 100 off the level's progress and moves to the next skin:
// 200 becomes 100 and 3 becomes 4.
TEST_F(WidgetsTest, AFillTakesOneAndAQuarterSecondsAndUnlocksOnlyPastAHundred) {
  const struct {
    float origin, aim;
    float atLeast, below;  // where the value ends, in percent
    const char* label;     // the label then; empty: never written
    int unlocks;
  } rows[] = {
      {20, 40, 40, 41, "40%", 0},
      {80, 100, 100, 101, "100%", 1},  // the last step's overshoot carries it over
      {80, 150, 100, 101, "100%", 1},  // the aim is capped at 100
      {120, 60, 120, 120.01f, "", 1},  // already full: at once, without a fill
      {50, 50, 50, 50.01f, "", 0},     // nowhere to go
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.origin);
    // An unlock in the row before has changed both numbers, so they are set again for each row.
    level->setProgress(200);
    level->setNowUnlockSkin(3);
    unlocked.clear();
    // Cleared so that an empty label at the end proves that no fill wrote to it.
    progress->Progress->text.clear();
    progress->AddToProgress(201, row.origin, row.aim);
    if (row.unlocks && row.origin > 100) {
      EXPECT_EQ(unlocked.size(), 1u) << "at once";
    }
    Seconds(1.0f);
    if (row.origin < row.aim) {
      EXPECT_LT(progress->lastProgress(), row.atLeast) << "still filling";
    }
    Seconds(0.3f);
    EXPECT_GE(progress->lastProgress(), row.atLeast);
    EXPECT_LT(progress->lastProgress(), row.below);
    EXPECT_EQ(Label(), row.label);
    // The callback receives the skin index from before the move to the next one, so 3 is expected
    // although the level already stands at 4.
    EXPECT_EQ(unlocked, std::vector<int>(static_cast<std::size_t>(row.unlocks), 3));
    EXPECT_EQ(level->Progress(), 200 - 100 * row.unlocks);
    EXPECT_EQ(level->NowUnlockSkin(), 3 + row.unlocks);
  }
}

// The first fill loads the icons of skin 201. The second asks for a skin without any, and has to
// keep those sprites while its value, its fill amount and its label go on as usual.
TEST_F(WidgetsTest, TheFillShowsTheSkinsIconsAndWithoutAnIconStillRuns) {
  progress->AddToProgress(201, 0, 50);
  EXPECT_EQ(progress->Background->sprite->path, "Texture/SkinIcon/201_1");
  EXPECT_EQ(progress->IconSelf->sprite->path, "Texture/SkinIcon/201_0");
  EXPECT_EQ(progress->IconSelf->type, hr::ImageType::Filled);
  Seconds(1.3f);

  progress->AddToProgress(99999, 10, 30);  // no such skin
  EXPECT_EQ(progress->IconSelf->sprite->path, "Texture/SkinIcon/201_0");
  EXPECT_EQ(progress->Background->sprite->path, "Texture/SkinIcon/201_1");
  Seconds(0.5f);
  EXPECT_GT(progress->lastProgress(), 10.0f);
  // The image takes a share from 0 to 1 and the widget counts in percent, so the two differ by a
  // factor of 100 in the middle of the fill.
  EXPECT_NEAR(progress->IconSelf->fillAmount(), progress->lastProgress() / 100.0f, 1e-6);
  Seconds(0.8f);
  EXPECT_EQ(Label(), "30%");
}

// Follows one opening through time. The page is still open at 4.9 s and closing at 5.1 s; its
// object is active at 6.8 s and inactive at 7.2 s, since the closing animation needs to finish
// before the page hides.
TEST_F(WidgetsTest, TheUnlockPageRecordsTheSkinOpensAndClosesItself) {
  page->Unlock(7);
  EXPECT_EQ(hr::Preferences::GetInt("Skin 007", 0), 1);
  EXPECT_TRUE(page->sceneObject().activeFlag());
  EXPECT_EQ(page->animator->currentState(), "Open");
  EXPECT_EQ(page->Icon->sprite->path, "Texture/SkinIcon/7_0");
  Seconds(4.9f);
  EXPECT_EQ(page->animator->currentState(), "Open");
  Seconds(0.2f);
  EXPECT_EQ(page->animator->currentState(), "Close");
  Seconds(1.7f);  // the close started about 5 s after the page opened
  EXPECT_TRUE(page->sceneObject().activeFlag());
  Seconds(0.4f);
  EXPECT_FALSE(page->sceneObject().activeFlag());
}

// Short numbers are padded with zeros and longer ones are not cut, so 1234 keeps its four digits.
// A minus sign is not counted as a digit: -7 becomes -007. The keys name stored unlocks, so
// another format would lose them.
TEST_F(WidgetsTest, TheUnlockKeyHasAtLeastThreeDigits) {
  const struct {
    int id;
    const char* key;
  } rows[] = {
      {7, "Skin 007"}, {201, "Skin 201"}, {1234, "Skin 1234"}, {0, "Skin 000"}, {-7, "Skin -007"}};
  for (const auto& row : rows) EXPECT_EQ(UnlockPage::UnlockKey(row.id), row.key);
}

// The call does not switch the animation itself. After one frame the page is still open, and the
// second starts the close, long before the usual five seconds.
TEST_F(WidgetsTest, CloseAdvanceStartsTheCloseTwoFramesLater) {
  page->Unlock(201);
  page->CloseAdvance();
  Frames(1);
  EXPECT_EQ(page->animator->currentState(), "Open");
  Frames(1);
  EXPECT_EQ(page->animator->currentState(), "Close");
  EXPECT_LT(page->closeCountDown(), 0.0f);
}

// The second pop starts 0.1 s into the first and has to drop its enlarged scale at once, or it
// would grow from there. It is near double size after 0.2 s, still visible at 0.35 s and hidden at
// 0.45 s, counted from its own start.
TEST_F(WidgetsTest, ASecondPopCutsTheFirstShortAndRunsItsWholeTimeFromScaleOne) {
  EXPECT_FALSE(floating->sceneObject().activeFlag()) << "hidden until the first pop";
  floating->Reset("+1", {1, 0.5f, 0, 1});
  Seconds(0.1f);
  EXPECT_GT(floating->transform().localScale().x, 1.0f);
  floating->Reset("Perfect!", {0, 1, 0, 1});
  EXPECT_EQ(floating->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(floating->sceneObject().Get<hr::Text>()->text, "Perfect!");
  EXPECT_EQ(floating->sceneObject().Get<hr::Outline>()->effectColor, hr::Color(0, 1, 0, 1));
  Seconds(0.2f);
  EXPECT_NEAR(floating->transform().localScale().x, 2.0f, 0.05f);
  // An ending left over from the first pop would hide the text by now, so being active here shows
  // that it was cancelled.
  Seconds(0.15f);  // where the first pop would have ended
  EXPECT_TRUE(floating->sceneObject().activeFlag());
  Seconds(0.1f);
  EXPECT_FALSE(floating->sceneObject().activeFlag());
  EXPECT_EQ(floating->transform().localScale(), glm::vec3(1.0f));
  EXPECT_FALSE(floating->popping());
}

}  // namespace
}  // namespace screens_test
