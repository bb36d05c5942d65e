// SPDX-License-Identifier: MIT
#include <limits>

#include "GameplayFixture.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/render/Material.h"

namespace gameplay_test {
namespace {

using W = WalkType;

// Exercises the level controller from stored preferences to a built track and back. Preferences
// and the level table choose the recipe, theme and buttons at a reset; CreateMap then joins the
// pieces, and the end of a run feeds level, progress and coins back into the preferences. Tests
// that change the table do so before Boot or the call that reads it, and scripted random draws
// make the choice of pieces repeatable.
class LevelControllerTest : public GameplayTest {};

// Levels past the table fold onto its last ten entries, or onto the whole table when it holds
// fewer than ten. With 50 recipes level 61 lands on 41; with 3 recipes level 7 lands on 1.
TEST_F(LevelControllerTest, RecipeLookupFoldsLevelsPastTheTable) {
  struct Case {
    int tableSize;
    int level;
    int index;
  };
  const Case cases[] = {{50, 1, 1},   {50, 0, 0},   {50, 49, 49}, {50, 50, 40},
                        {50, 59, 49}, {50, 61, 41}, {50, 69, 49}, {10, 10, 0},
                        {10, 13, 3},  {3, 3, 0},    {3, 7, 1},    {1, 5, 0}};
  Boot();
  for (const Case& c : cases) {
    // The shared table is refilled in place. ConfigIndex reads its size and the stored level when
    // called, so no reset is needed between cases.
    table->Configs.assign(static_cast<std::size_t>(c.tableSize), Recipe({}));
    prefs->SetInt("Level", c.level);
    EXPECT_EQ(control->ConfigIndex(), c.index) << c.tableSize << " recipes, level " << c.level;
  }
}

TEST_F(LevelControllerTest, FreshInstallPlaysLevelOneWithEntryOneAndEveningTheme) {
  SetTable({Recipe({}), Recipe({}), Recipe({})});
  // These values go in before Boot, whose first reset hands them to the rival. Level 1 uses entry
  // 1, not entry 0.
  table->Configs[1].AIReactionRate = 0.3f;
  table->Configs[1].AIReactionTime = 1.7f;
  Boot();
  EXPECT_EQ(control->NowLevel(), 1);
  EXPECT_EQ(control->LevelText->text, "Level1");
  EXPECT_EQ(hr::RenderSettings::skybox(), control->evening);
  EXPECT_EQ(control->backGround->GetColor("_Color"), hr::Color(1, 0, 0, 1));
  EXPECT_EQ(control->backGround->GetColor("_FogColor"), hr::Color(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(rival->Brain, 0.3f);
  EXPECT_FLOAT_EQ(rival->BasicSillyTime, 1.7f);
  EXPECT_TRUE(control->startRoot->activeFlag());
  EXPECT_FALSE(control->GameUI->activeFlag());
  EXPECT_EQ(rig->LerpAim, rig->start);
}

// Themes come in bands of five levels: 1 to 5 evening, 6 to 10 sunset, 11 to 15 daybreak, then
// round again. Level 36 leaves 6 and is sunset, while 15 and 30 leave 0 and belong to the last
// band.
TEST_F(LevelControllerTest, ThemeFollowsTheLevelNumberModFifteen) {
  Boot();
  struct Case {
    int level;
    std::shared_ptr<hr::Material> TestControl::*sky;
  };
  const Case cases[] = {
      {1, &TestControl::evening},  {5, &TestControl::evening},   {6, &TestControl::sunset},
      {10, &TestControl::sunset},  {11, &TestControl::daybreak}, {15, &TestControl::daybreak},
      {16, &TestControl::evening}, {30, &TestControl::daybreak}, {36, &TestControl::sunset}};
  for (const Case& c : cases) {
    prefs->SetInt("Level", c.level);
    control->ResetLevel();
    EXPECT_EQ(hr::RenderSettings::skybox(), control->*(c.sky)) << "level " << c.level;
  }
}

// Crawl, sneak and climb take the three buttons. The second Plain template adds no mode, and the
// rope comes fourth: it is still logged as a mode, but gets no button.
TEST_F(LevelControllerTest, ButtonsShowTheFirstThreeDistinctModesInTemplateOrder) {
  SectionGround* crawl = &MakeTemplate("A", SectionType::Plain);
  SectionGround* sneak = &MakeTemplate("B", SectionType::PoliceWatch);
  SectionGround* crawl2 = &MakeTemplate("C", SectionType::Plain);
  SectionGround* climb = &MakeTemplate("D", SectionType::Stairs);
  SectionGround* rope = &MakeTemplate("E", SectionType::Rope);
  SetTable({Recipe({}), Recipe({crawl, sneak, crawl2, climb, rope})});
  // Capture has to begin before Boot, because the buttons are wired in the first reset.
  hr::LogCapture log;
  Boot();
  EXPECT_EQ(control->WiredModes(), (std::vector<W>{W::Crawl, W::Sneak, W::Climb}));
  EXPECT_EQ(control->ButtonFor(W::Rope), nullptr);
  EXPECT_TRUE(log.Contains("@@AddTypes_Rope"));
  EXPECT_TRUE(log.Contains("@@@_Index_2"));
  EXPECT_FALSE(log.Contains("@@@_Index_3"));

  runner->StartRun();
  // Whatever was recorded earlier is dropped, so the single entry expected below belongs to this
  // press.
  presses.clear();
  control->Buttons[1]->Press();
  EXPECT_EQ(presses.size(), 1u) << "the second button calls the runner";
  EXPECT_EQ(runner->NowType, W::Sneak);

  // The debug key pulses the rope button, which this level does not have.
  hr::Input::QueueKeyDown(hr::KeyCode::Q);
  // The queued key is only handled when a frame runs.
  Frames(1);
  EXPECT_EQ(control->actingButton(), nullptr);
}

// The recipe for level 2 has no pieces, so a listener still on the first button could only be left
// over from level 1.
TEST_F(LevelControllerTest, RewiringDropsTheOldListeners) {
  SectionGround* crawl = &MakeTemplate("A", SectionType::Plain);
  SetTable({Recipe({}), Recipe({crawl}), Recipe({})});
  Boot();
  EXPECT_EQ(control->Buttons[0]->clicked.connectionCount(), 1u);
  prefs->SetInt("Level", 2);
  control->ResetLevel();
  EXPECT_EQ(control->Buttons[0]->clicked.connectionCount(), 0u);
  EXPECT_TRUE(control->WiredModes().empty());
}

TEST_F(LevelControllerTest, TrackIsStartPiecesAndFinishJoinedAtEndMarkersWithTheRivalCopyBeside) {
  SectionGround* a = &MakeTemplate("A", SectionType::Plain, 10.0f);
  SectionGround* b = &MakeTemplate("B", SectionType::Rope, 6.0f);
  SetTable({Recipe({}), Recipe({a, b}, 4)});
  Boot();
  // Moved away from the origin so that the root's position shows the track is laid from the
  // runner.
  runner->transform().setPosition({100, 0, 0});
  // One draw per piece, alternating the two kinds, so that none is rejected and the order is A, B,
  // A, B.
  hr::Random::Script({0, 1, 0, 1});
  hr::SceneObject* root = control->CreateMap();
  ASSERT_NE(root, nullptr);
  // The start piece, four drawn pieces and the finish.
  ASSERT_EQ(root->transform().childCount(), 6u);
  // Start 4 + A 10 + B 6 + A 10 + B 6 = 36 from the root.
  EXPECT_NEAR(control->LevelLength(), 36.0f, 1e-4f);
  EXPECT_NEAR(root->transform().position().x, 100.0f, 1e-4f);
  EXPECT_TRUE(control->IsPlay());
  EXPECT_FALSE(control->startRoot->activeFlag());
  EXPECT_TRUE(rival->sceneObject().activeFlag());

  hr::SceneObject* copy = control->fakeMap();
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(copy->transform().position().z, 4.0f, 1e-5f);
  EXPECT_EQ(copy->transform().childCount(), 6u);
  // Child 0 is the start piece, so child 1 is the first drawn piece in both tracks.
  auto* piece = root->transform().GetChild(1).sceneObject().Get<SectionGround>();
  auto* twin = copy->transform().GetChild(1).sceneObject().Get<SectionGround>();
  EXPECT_TRUE(piece->Background->activeFlag()) << "the player's track shows decoration";
  EXPECT_FALSE(twin->Background->activeFlag()) << "the rival's copy hides it again";
  // The copy needs end markers of its own; a marker shared with the player's track would lie 4
  // units away in z.
  EXPECT_NE(twin->EndPoint.get(), piece->EndPoint.get());
}

TEST_F(LevelControllerTest, LengthZeroPutsTheFinishAtTheStartPiecesEnd) {
  SetTable({Recipe({}), Recipe({}, 0)});
  Boot();
  hr::SceneObject* root = control->CreateMap();
  ASSERT_EQ(root->transform().childCount(), 2u);
  // Only the start piece counts towards the length, and it is 4 long.
  EXPECT_NEAR(control->LevelLength(), 4.0f, 1e-5f);
}

TEST_F(LevelControllerTest, DrawAvoidsTheCurrentKindAndGivesUpAfterAHundredDraws) {
  SectionGround* a = &MakeTemplate("A", SectionType::Plain);
  SectionGround* b = &MakeTemplate("B", SectionType::Rope);
  SectionGround* c = &MakeTemplate("C", SectionType::Plain);
  SetTable({Recipe({}), Recipe({a, b, c})});
  Boot();
  control->NowSectionGround = hr::Ref<SectionGround>(a);
  // Against a current Plain piece, draw 0 (A) and draw 2 (C) are rejected for their kind, even
  // though C is another template. Draw 1 (B) is taken.
  hr::Random::Script({0, 2, 1});
  EXPECT_EQ(control->RandomPrefab(), b);
  EXPECT_EQ(hr::Random::ScriptedLeft(), 0u);

  SetTable({Recipe({}), Recipe({a, c})});
  // Both templates are Plain, so no draw can succeed. The draws alternate 0 and 1, which makes the
  // hundredth a 1 and picks C.
  for (int i = 0; i < 100; ++i) hr::Random::Script({i % 2});
  // An extra value that must stay unread: if it were used, there would have been a draw too many.
  hr::Random::Script({7});
  EXPECT_EQ(control->RandomPrefab(), c) << "the hundredth draw is used";
  EXPECT_EQ(hr::Random::ScriptedLeft(), 1u);
  // The unread value is removed so that it cannot feed a later draw.
  hr::Random::ClearScript();
}

TEST_F(LevelControllerTest, NoTwoNeighboursShareAKindOnABuiltTrack) {
  SectionGround* a = &MakeTemplate("A", SectionType::Plain);
  SectionGround* b = &MakeTemplate("B", SectionType::Rope);
  SectionGround* c = &MakeTemplate("C", SectionType::Stairs);
  SetTable({Recipe({}), Recipe({a, b, c}, 8)});
  Boot();
  hr::SceneObject* root = control->CreateMap();
  // Starts at 2 and stops before the last child, so that only drawn pieces are compared and never
  // the start or finish. Eight pieces make ten children, and i runs from 2 to 8.
  for (std::size_t i = 2; i + 1 < root->transform().childCount(); ++i) {
    auto* prev = root->transform().GetChild(i - 1).sceneObject().Get<SectionGround>();
    auto* next = root->transform().GetChild(i).sceneObject().Get<SectionGround>();
    EXPECT_NE(prev->Type, next->Type) << "piece " << i;
  }
}

TEST_F(LevelControllerTest, ResetDestroysBothTracksAtTheEndOfTheFrame) {
  Boot();
  runner->StartRun();
  // The references are taken before the reset and turn false once their objects are destroyed,
  // which happens when the frame runs and not inside ResetLevel.
  hr::Ref<hr::SceneObject> root(control->root()), copy(control->fakeMap());
  control->ResetLevel();
  EXPECT_TRUE(control->IsPlay());
  Frames(1);
  EXPECT_FALSE(root);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(control->IsPlay());
  EXPECT_FLOAT_EQ(control->GetPassValue(), 0.0f);
}

TEST_F(LevelControllerTest, PassValueDividesByAtLeastOne) {
  SectionGround* tiny = &MakeTemplate("Tiny", SectionType::StartPoint, 0.5f);
  SetTable({Recipe({}), Recipe({})});
  // With recipe length 0 the start piece alone sets the level length, here 0.5.
  table->Configs[1].StartPoint = hr::Ref<SectionGround>(tiny);
  Boot();
  control->CreateMap();
  EXPECT_NEAR(control->LevelLength(), 0.5f, 1e-5f);
  runner->transform().Translate({0.25f, 0, 0}, hr::Space::World);
  // Dividing by the true length would give 0.25 / 0.5 = 0.5; the divisor is held at 1, so the
  // result is 0.25.
  EXPECT_NEAR(control->GetPassValue(), 0.25f, 1e-5f);
}

// Thousands are cut off, not rounded: 1999 shows as 1.0k and 25678 as 25.0k.
TEST_F(LevelControllerTest, ShortCoinFormat) {
  const std::pair<int, const char*> cases[] = {{0, "0"},       {999, "999"},   {1000, "1.0k"},
                                               {1999, "1.0k"}, {2500, "2.0k"}, {25678, "25.0k"}};
  for (const auto& [value, shown] : cases) EXPECT_EQ(TestControl::ShortCoins(value), shown);
}

TEST_F(LevelControllerTest, PassHandOverShowsTheRaisedLevelAndAddsProgress) {
  Boot();
  prefs->SetInt("Level", 3);
  runner->StartRun();
  control->TempGem = 2500;
  runner->ArriveFinalLine();
  // The level is raised from 3 before the title is written, so the title names level 4.
  EXPECT_EQ(control->LevelTitle->text, "Level 4\n Pass");
  EXPECT_EQ(control->Progress(), 20);
  EXPECT_EQ(control->TempGemGet->text, "2.0k");
  EXPECT_FALSE(control->GameUI->activeFlag());
}

TEST_F(LevelControllerTest, CoinsOfTheRunGoToTheLegacyCounter) {
  Boot();
  control->AddGem(5);
  control->AddGem(1);
  EXPECT_EQ(control->TempGem, 2) << "each pickup counts one whatever it passes";
  prefs->SetInt("Gold", 1200);
  control->TempGemToOwn();
  // The two pickups join the 1200 already stored, and the run's own count returns to zero so they
  // cannot be added twice.
  EXPECT_EQ(control->Gold(), 1202);
  EXPECT_EQ(control->TempGem, 0);
  EXPECT_EQ(control->GlobalGem->text, "1.0k");
}

TEST_F(LevelControllerTest, UnlockSkinSpendsAHundredAndMovesToTheNextSkin) {
  Boot();
  // The unlock costs 100, so 120 leaves 20.
  prefs->SetInt("Progress", 120);
  control->UnlockSkin();
  EXPECT_EQ(control->Progress(), 20);
  EXPECT_EQ(control->NowUnlockSkin(), 2);
}

// Adding to the largest int would be undefined behaviour, so the stored counters have to be
// limited before or during the sums. The pass comes before the unlock, which is why progress ends
// one unlock's cost below its upper bound.
TEST_F(LevelControllerTest, CountersOutsideTheirRangeStopAtItsBoundsInsteadOfOverflowing) {
  constexpr int kIntMax = std::numeric_limits<int>::max();
  Boot();
  prefs->SetInt("Level", kIntMax);
  prefs->SetInt("Progress", kIntMax);
  prefs->SetInt("Gold", kIntMax);
  prefs->SetInt("AimUnlockSkin", kIntMax);
  runner->StartRun();
  control->TempGem = 3;
  runner->ArriveFinalLine();  // raises the level and the progress
  control->TempGemToOwn();
  control->UnlockSkin();
  EXPECT_EQ(prefs->GetInt("Level"), TestControl::kMaxLevel);
  EXPECT_EQ(prefs->GetInt("Progress"), TestControl::kProgressPerPass * TestControl::kMaxLevel -
                                           TestControl::kProgressPerUnlock);
  EXPECT_EQ(prefs->GetInt("Gold"), TestControl::kMaxGold);
  EXPECT_EQ(prefs->GetInt("AimUnlockSkin"), TestControl::kMaxLevel);

  // Subtracting from the smallest int would overflow too. The result stops at minus one unlock's
  // cost, a value the range for this key must therefore include.
  prefs->SetInt("Progress", std::numeric_limits<int>::min());
  control->UnlockSkin();
  EXPECT_EQ(prefs->GetInt("Progress"), -TestControl::kProgressPerUnlock);
  // Each key in the table must have a stored value by now, because the result is dereferenced
  // without a check.
  for (const auto& range : TestControl::kPrefRanges)
    EXPECT_TRUE(range.Contains(*prefs->GetInt(range.key))) << range.key;
}

TEST_F(LevelControllerTest, PerfectHintShowsForPointEightSeconds) {
  Boot();
  control->PerfectAct();
  EXPECT_TRUE(control->PerfectHint->activeFlag());
  // The two waits end at 0.75 and 0.85 seconds, on either side of 0.8, which leaves room for whole
  // frame steps.
  Seconds(0.75f);
  EXPECT_TRUE(control->PerfectHint->activeFlag());
  Seconds(0.1f);
  EXPECT_FALSE(control->PerfectHint->activeFlag());
}

TEST_F(LevelControllerTest, HintPulsesTheModesButtonUntilStopped) {
  SectionGround* rope = &MakeTemplate("R", SectionType::Rope);
  SetTable({Recipe({}), Recipe({rope})});
  Boot();
  control->HintButton(W::Rope);
  hr::Button* button = control->actingButton();
  ASSERT_NE(button, nullptr);
  Seconds(0.3f);
  const float grown = button->transform().localScale().x;
  EXPECT_GT(grown, 1.0f);
  EXPECT_LT(grown, 1.1f);
  control->StopHint(W::Crawl);  // whatever the mode, the pulsing button stops
  EXPECT_EQ(control->actingButton(), nullptr);
  // Time passes after the stop to show that nothing still drives the scale and that it is back at
  // exactly 1.
  Seconds(0.3f);
  EXPECT_EQ(button->transform().localScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace gameplay_test
