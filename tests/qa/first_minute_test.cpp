// SPDX-License-Identifier: MIT
// What a first-time player meets around the run: the home screen's surroundings, the pointer
// at the demanded button on level 1, and the store saying why a purchase did nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

#include "QaTestSupport.h"
#include "common/UserDataPrefs.h"
#include "gameplay/RunSignals.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/SceneObject.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "qa/BotPlaythrough.h"
#include "qa/ScriptPointer.h"
#include "ui/RefusedPressNotice.h"
#include "ui/TutorialPointer.h"

namespace qa_test {
namespace {

using Tandel::Client::Game::Common::UserDataPrefs;

// Drives a session frame by frame and checks what the player sees on the screen around the run. A
// test starts the session either on the game's own levels or with the base fixture's Start, then
// clicks buttons by name or lets the human bot play a level. Clicks are followed by at least one
// Tick before their effect is checked. What is shown is looked up by object name through Active.
class QaFirstMinute : public QaSessionTest {
 protected:
  // The game's own levels: level 1 has eight ready zones, more than the pointer needs.
  app::GameSession& StartOnTheGamesLevels(int level = 1) {
    app::GameOptions options = Options();
    options.resourcesRoot = std::filesystem::path(HR_SOURCE_DIR) / "resources";
    app::GameSession::Created created = app::GameSession::Create(options);
    // EXPECT and not ASSERT, since this function returns a reference and a failing ASSERT returns
    // nothing.
    EXPECT_TRUE(created.session) << created.error;
    session = std::move(created.session);
    // Written once the session exists but before its first Tick; level 1 leaves the save as it is.
    if (level != 1) hr::Preferences::SetInt("Level", level);
    return *session;
  }
  // An object that does not exist counts as not shown. A check for false therefore also passes on
  // a misspelt name, so each name needs a check for true somewhere.
  bool Active(const char* name) const {
    const hr::SceneObject* object = session->Find(name);
    return object && object->isShown();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) session->Tick();
  }
  // Whether the pointer showed at each right press of a human player's run of one level.
  std::vector<bool> PointerAtEachRightPress() {
    std::vector<bool> shown;
    const hr::Connection pressed = RunSignals::pressed.Connect([&](WalkType, PressVerdict verdict) {
      // Only presses that settle a demanded switch are recorded. A free switch between sections
      // adds no entry, so shown[2] is the third right press.
      if (verdict == PressVerdict::CorrectSwitch) shown.push_back(Active("tutorialPointer"));
    });
    std::ostringstream out, err;
    Trace trace(*session, nullptr);
    EXPECT_EQ(BotPlaythrough(*session, trace, out, err, BotPlayer(BotKind::Human, 1)).Play(1),
              BotPlaythrough::kPlayed)
        << err.str();
    return shown;
  }
};

TEST_F(QaFirstMinute, OnLevelOneThePointerShowsUntilThreeRightPressesThenNeverAgain) {
  StartOnTheGamesLevels();
  EXPECT_FALSE(TutorialPointer::Learnt());
  const std::vector<bool> shown = PointerAtEachRightPress();
  // More than three entries make the indexing below valid and leave at least one press after the
  // pointer has gone.
  ASSERT_GT(shown.size(), 3u);
  // The pointer hears each press before this test does, so the third has already put it away.
  EXPECT_TRUE(shown[0] && shown[1]);
  // Everything from the third press on must be false: a run with five right presses expects three
  // of them.
  EXPECT_EQ(std::vector<bool>(shown.begin() + 2, shown.end()),
            std::vector<bool>(shown.size() - 2, false));
  const TutorialPointer* tutorial = session->Find("TutorialPointer")->Get<TutorialPointer>();
  // The run had more right presses than this, so equality also shows that counting ends once the
  // lesson is learnt.
  EXPECT_EQ(tutorial->rightPresses(), TutorialPointer::kRightPressesToLearn);
  EXPECT_TRUE(TutorialPointer::Learnt()) << "stored, so that it stays learnt";
}

TEST_F(QaFirstMinute, ThePointerNamesTheDemandedModeOverItsButton) {
  StartOnTheGamesLevels();
  Frames(1);
  EXPECT_FALSE(Active("tutorialPointer")) << "nothing is owed on the start screen";
  ScriptPointer::ClickCentre(session->Find("startGameBtn"), "startGameBtn");
  const SimpleRunnerControl& runner = session->runner();
  // Waits for the first demanded switch, at most 600 frames, which is ten seconds at 60 frames a
  // second. The ASSERT below tells a time-out from a real demand.
  for (int frame = 0; frame < 600 && !runner.NeedChange; ++frame) Frames(1);
  // One more frame lets the pointer react to the demand.
  Frames(1);
  ASSERT_TRUE(runner.NeedChange);
  ASSERT_TRUE(Active("tutorialPointer"));
  const hr::Text* caption = session->Find("tutorialCaption")->Get<hr::Text>();
  EXPECT_EQ(caption->text, TutorialPointer::Words(runner.AimType));
  const hr::Button* button = session->level().ButtonFor(runner.AimType);
  ASSERT_NE(button, nullptr);
  // The arrow is over the button; the words stay on the screen.
  const hr::UiRect& pointer = *session->Find("tutorialPointer")->Get<hr::UiRect>();
  const hr::UiRect& arrow = *session->Find("tutorialArrow")->Get<hr::UiRect>();
  // The arrow's position is relative to the pointer's box, so the two add up to the button's. If
  // the box is held back at 300 for a button at 350, the arrow has to sit at 50.
  EXPECT_EQ(pointer.anchoredPosition.x + arrow.anchoredPosition.x,
            button->sceneObject().Get<hr::UiRect>()->anchoredPosition.x);
  // Distance from the centre plus half the width must stay within 540: a box 400 wide may sit at
  // most 340 off centre.
  EXPECT_LE(std::abs(pointer.anchoredPosition.x) + pointer.sizeDelta.x / 2.0f, 1080.0f / 2.0f);
}

TEST_F(QaFirstMinute, ThePointerNeverShowsBeyondLevelOne) {
  StartOnTheGamesLevels(2);
  const std::vector<bool> shown = PointerAtEachRightPress();
  // Without any press the comparison below would hold for two empty lists.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown, std::vector<bool>(shown.size(), false));
  // Right presses on a later level do not count towards the lesson.
  EXPECT_FALSE(TutorialPointer::Learnt());
}

TEST_F(QaFirstMinute, APurchaseOutOfReachSaysWhyForAMomentAndStillDoesNothing) {
  Start();
  Frames(1);
  ScriptPointer::ClickCentre(session->Find("storeBtn"), "storeBtn");
  Frames(1);
  const hr::Button& buy = *session->Find("ramdonUnlocnBtn")->Get<hr::Button>();
  ASSERT_FALSE(buy.interactable) << "a fresh save has no coins";
  // The click goes to a button that is not interactable, which is the very press the notice
  // answers.
  ScriptPointer::ClickCentre(&buy.sceneObject(), "ramdonUnlocnBtn");
  Frames(1);
  EXPECT_TRUE(Active("ramdonUnlocnNotice"));
  EXPECT_EQ(UserDataPrefs::Coin(), 0);
  // Turns the notice's seconds into frames at 60 a second, with two to spare: a notice of 2 s
  // would be given 122 frames.
  Frames(static_cast<int>(RefusedPressNotice::kShowSeconds * 60.0f) + 2);
  EXPECT_FALSE(Active("ramdonUnlocnNotice"));

  UserDataPrefs::AddCoin(5000);
  // The store is closed and opened again so that the button is checked on a fresh opening, not on
  // one that was already showing when the coins arrived.
  ScriptPointer::ClickCentre(session->Find("closeStoreBtn"), "closeStoreBtn");
  Frames(1);
  ScriptPointer::ClickCentre(session->Find("storeBtn"), "storeBtn");
  Frames(1);
  ASSERT_TRUE(buy.interactable);
  ScriptPointer::ClickCentre(&buy.sceneObject(), "ramdonUnlocnBtn");
  Frames(1);
  EXPECT_FALSE(Active("ramdonUnlocnNotice")) << "a purchase that goes through says nothing";
  // Asks only that coins were spent, so a change of price does not break the test.
  EXPECT_LT(UserDataPrefs::Coin(), 5000);
}

TEST_F(QaFirstMinute, TheHomeScreenStandsOnTheStartPieceUntilTheTrackIsBuilt) {
  Start();
  Frames(1);
  const hr::SceneObject* preview = session->Find("StartPreviewPiece");
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isShown());
  EXPECT_EQ(preview->transform().position(), session->runner().transform().position());
  ScriptPointer::ClickCentre(session->Find("startGameBtn"), "startGameBtn");
  Frames(1);
  // Looked up again by name, because the preview pointer must not be used once the piece is gone.
  EXPECT_EQ(session->Find("StartPreviewPiece"), nullptr) << "the track's own start piece took over";
  EXPECT_TRUE(session->level().IsPlay());
}

}  // namespace
}  // namespace qa_test
