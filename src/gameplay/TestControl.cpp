// SPDX-License-Identifier: MIT
#include "gameplay/TestControl.h"

#include <algorithm>
#include <cassert>

#include <fmt/format.h>

#include "gameplay/FakeRunner.h"
#include "gameplay/GameController.h"
#include "gameplay/LevelResult.h"
#include "gameplay/ReadyZoneStrip.h"
#include "gameplay/ReadyZoneStripQueue.h"
#include "gameplay/RunSignals.h"
#include "gameplay/SectionGround.h"
#include "gameplay/SimpleRunnerControl.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tweens.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Preferences.h"

namespace {

// The theme's fog: clear around the runner, thick where the track meets the sky.
constexpr float kFogStart = 22.0f;  // metres from the camera
constexpr float kFogEnd = 95.0f;    // metres

void SetText(const hr::Ref<hr::Text>& text, std::string value) {
  if (hr::Text* t = text.get()) t->text = std::move(value);
}

// An unknown key stops a build with asserts on; with them off it gets the first range, that of
// Level. A new counter therefore needs an entry in kPrefRanges.
const hr::PrefRange& RangeOf(std::string_view key) {
  for (const hr::PrefRange& range : TestControl::kPrefRanges)
    if (range.key == key) return range;
  assert(false && "every counter of the level controller has a range");
  return TestControl::kPrefRanges.front();
}

// A stored Gold of 2,000,000,000 reads as 1,000,000,000; the store itself is not corrected until
// the next write.
int ReadCounter(std::string_view key, int defaultValue) {
  return RangeOf(key).Clamp(hr::Preferences::GetInt(key, defaultValue));
}

void WriteCounter(std::string_view key, int value) {
  hr::Preferences::SetInt(key, RangeOf(key).Clamp(value));
}

}  // namespace

// Bounded at the top only, so that adding one cannot overflow. Zero or a negative level passes
// through, and ConfigIndex deals with it.
int TestControl::NowLevel() const {
  return std::min(hr::Preferences::GetInt("Level", 1), kMaxLevel);
}
void TestControl::setNowLevel(int value) {
  WriteCounter("Level", value);
}
// Goes to the store directly: EquipSkin has no entry in kPrefRanges, so ReadCounter would trip the
// assert.
int TestControl::SkinId() const {
  return hr::Preferences::GetInt("EquipSkin", 1);
}
void TestControl::setSkinId(int value) {
  hr::Preferences::SetInt("EquipSkin", value);
}
int TestControl::Gold() const {
  return ReadCounter("Gold", 0);
}
void TestControl::setGold(int value) {
  WriteCounter("Gold", value);
}
int TestControl::Progress() const {
  return ReadCounter("Progress", 0);
}
void TestControl::setProgress(int value) {
  WriteCounter("Progress", value);
}
int TestControl::NowUnlockSkin() const {
  return ReadCounter("AimUnlockSkin", 1);
}
void TestControl::setNowUnlockSkin(int value) {
  WriteCounter("AimUnlockSkin", value);
}

// Levels past the end of the list repeat its last ten recipes, or the whole list if it is shorter.
// With 25 recipes, level 25 plays index 15 and level 37 steps through 27 to 17. The result is -1
// when there are no recipes, which also keeps the loop from running with a step of zero.
int TestControl::ConfigIndex() const {
  const int n = Configs ? static_cast<int>(Configs->Configs.size()) : 0;
  if (n == 0) return -1;
  int i = NowLevel();
  while (i >= n) i -= std::min(10, n);
  // A stored level below zero has no recipe of its own; play the first one.
  return std::max(i, 0);
}

// Falls back to one shared empty recipe, so callers need no null test. Otherwise the reference
// points into Configs and is good only while that list stays unchanged.
const LevelConfig& TestControl::Config() const {
  static const LevelConfig kNone{};
  const int index = ConfigIndex();
  return index < 0 ? kNone : Configs->Configs[static_cast<std::size_t>(index)];
}

void TestControl::OnCreate() {
  Instance = hr::Ref<TestControl>(this);
}

void TestControl::OnDestroyed() {
  if (Instance.get() == this) Instance.Reset();
}

void TestControl::OnFirstFrame() {
  ResetLevel();
  // TempGem starts at zero, so unless coins were added before this, the call just writes the
  // stored gold into the counter text.
  TempGemToOwn();
}

void TestControl::OnFrame() {
  if (IsPlay())
    if (hr::Slider* slide = LevelSlide.get()) slide->setValue(GetPassValue());
  if (hr::Input::GetKeyDown(hr::KeyCode::Q)) HintButton(WalkType::Rope);
}

void TestControl::VisitRefs(const hr::RefVisitor& visit) {
  visit(NowSectionGround);
  visit(Buttons);
  visit(ButtonIcons);
  visit(startRoot);
  visit(Runner);
  visit(LevelPassUI);
  visit(LevelFailUI);
  visit(GameUI);
  visit(LevelSlide);
  visit(LevelText);
  visit(GlobalGem);
  visit(PerfectHint);
  visit(LevelTitle);
  visit(TempGemGet);
  visit(Root);
  visit(FakeMap);
  visit(ActingButton);
  for (auto& [mode, button] : CorrectAnswer) visit(button);
  for (auto& [mode, button] : wiredOrder_) visit(button);
}

// Clears the old track and returns to the start screen. The level counter must already hold its
// new value, because the label, the rival's tuning, the buttons and the theme are all taken from
// it.
void TestControl::ResetLevel() {
  if (hr::SceneObject* root = Root.get()) engine().Destroy(*root);
  if (hr::SceneObject* map = FakeMap.get()) engine().Destroy(*map);
  SetText(LevelText, "Level" + std::to_string(NowLevel()));
  SimpleRunnerControl* runner = Runner.get();
  if (runner) runner->ResetLevel();
  if (FakeRunner* rival = runner ? runner->fakeRunner.get() : nullptr) {
    rival->Brain = Config().AIReactionRate;
    rival->BasicSillyTime = Config().AIReactionTime;
  }
  hr::SetActive(LevelPassUI, false);
  hr::SetActive(LevelFailUI, false);
  hr::SetActive(GameUI, false);
  if (GameController* rig = GameController::Instance.get()) rig->LerpTo(rig->start);
  hr::SetActive(startRoot, true);
  SetButtons();
  ApplyTheme();
}

// Themes change every five levels in a cycle of fifteen. Level 7 gives remainder 7 and the sunset;
// level 16 gives 1 and the evening again. Level 15 gives 0, which falls to the last case along
// with 11 to 14.
void TestControl::ApplyTheme() {
  // Holds references to the members, so choosing a theme copies no shared pointers.
  struct Theme {
    const std::shared_ptr<hr::Material>& sky;
    const std::shared_ptr<hr::Material>& ground;
    const std::shared_ptr<hr::Material>& wall;
  };
  const int r = NowLevel() % 15;
  const Theme theme = r >= 1 && r <= 5    ? Theme{evening, preBackGround1, wall1}
                      : r >= 6 && r <= 10 ? Theme{sunset, preBackGround2, wall2}
                                          : Theme{daybreak, preBackGround3, wall3};
  hr::RenderSettings::setSkybox(theme.sky);
  const auto& ground = theme.ground;
  const auto& wallColour = theme.wall;
  // Colours are copied into the existing materials rather than swapping them, so whatever draws
  // with those materials follows.
  if (backGround && ground) {
    backGround->SetColor("_Color", ground->GetColor("_Color"));
    backGround->SetColor("_FogColor", ground->GetColor("_FogColor"));
  }
  // A ground without a fog colour leaves the previous fog in place.
  if (ground && ground->HasColor("_FogColor"))
    hr::RenderSettings::setFog({true, ground->GetColor("_FogColor"), kFogStart, kFogEnd});
  if (wall && wallColour) wall->SetColor("_Color", wallColour->GetColor("_Color"));
}

// Root must be set before this is called, since the copy is hung under it without a test.
hr::SceneObject& TestControl::PlacePiece(const SectionGround& piece, glm::vec3 at) {
  hr::SceneObject& copy =
      engine().Copy(piece.sceneObject(), at, piece.transform().rotation(), &Root->transform());
  // Marks the newest piece: CreateMap reads its end point to place the next one, and RandomPrefab
  // compares its Type.
  NowSectionGround = hr::Ref<SectionGround>(copy.Get<SectionGround>());
  if (SectionGround* placed = NowSectionGround.get()) placed->HasBackground();
  // Before the rival's copy of the track is made, which takes the strips along.
  ReadyZoneStrip::Decorate(copy);
  return copy;
}

// Lays the start piece, then up to Length random pieces end to end, then the finish, and copies
// the whole for the rival.
hr::SceneObject* TestControl::CreateMap() {
  hr::SetActive(startRoot, false);
  SimpleRunnerControl* runner = Runner.get();
  if (runner)
    if (FakeRunner* rival = runner->fakeRunner.get()) rival->sceneObject().SetActive(true);

  hr::SceneObject& root = engine().CreateSceneObject("Root");
  root.transform().setPosition(runner ? runner->transform().position() : glm::vec3(0.0f));
  // Before the pieces: their strips wait in it, and it runs before them (the copy's too).
  if (ReadyZoneStrip::Enabled) root.Add<ReadyZoneStripQueue>();
  Root = hr::Ref<hr::SceneObject>(root);
  // Drops the previous level's last piece, so the new track begins at the root and the first draw
  // is not compared with an old piece.
  NowSectionGround.Reset();

  const LevelConfig& config = Config();
  if (const SectionGround* start = config.StartPoint.get())
    PlacePiece(*start, root.transform().position());
  // Without a last piece, or without a marker on it, the next piece goes to the root's position.
  auto endOfLastPiece = [&] {
    const SectionGround* last = NowSectionGround.get();
    const hr::SceneObject* marker = last ? last->EndPoint.get() : nullptr;
    return marker ? marker->transform().position() : root.transform().position();
  };
  for (int i = 0; i < config.Length; ++i) {
    const glm::vec3 at = endOfLastPiece();
    // An empty draw is skipped, which makes the track one piece shorter.
    SectionGround* drawn = RandomPrefab();
    hr::Debug::Log(drawn ? "Prefab_" + drawn->sceneObject().name() : "Null Null");
    if (drawn) PlacePiece(*drawn, at);
  }
  if (const SectionGround* finish = config.EndPoint.get()) {
    hr::SceneObject& placed = PlacePiece(*finish, endOfLastPiece());
    // Measured along x to the finish piece's own position: a root at 100 and a finish at 340 give
    // 240. GetPassValue divides by this.
    LevelLength_ = placed.transform().position().x - root.transform().position().x;
  } else {
    LevelLength_ = 0.0f;
  }

  // Copied after the last piece is placed, so the rival gets the same sequence without further
  // random draws. The shift matches the offset SimpleRunnerControl::ResetLevel gives the rival.
  hr::SceneObject& copy = engine().Copy(root);
  copy.transform().Translate({0.0f, 0.0f, kRivalOffset}, hr::Space::Self);
  FakeMap = hr::Ref<hr::SceneObject>(copy);
  return &root;
}

// Draws again while the candidate has the same Type as the newest piece. The limit on draws ends
// the loop when the pool holds a single type, and the repeat is then accepted. An empty entry also
// ends the search and is returned as null.
SectionGround* TestControl::RandomPrefab() {
  const auto& pool = Config().CanUsePrefabs;
  if (pool.empty()) return nullptr;
  const SectionGround* current = NowSectionGround.get();
  int index = 0;
  for (int draw = 0; draw < MaxRandomTimes; ++draw) {
    index = hr::Random::Range(0, static_cast<int>(pool.size()));
    const SectionGround* candidate = pool[static_cast<std::size_t>(index)].get();
    if (!(current && candidate && candidate->Type == current->Type)) break;
  }
  return pool[static_cast<std::size_t>(index)].get();
}

// Wires one button to each mode the level's pieces call for. It runs on each reset, so the old
// links are dropped first; otherwise one click would reach the runner several times.
void TestControl::SetButtons() {
  ActingButton.Reset();
  CorrectAnswer.clear();
  wiredOrder_.clear();
  for (const auto& ref : Buttons)
    if (hr::Button* button = ref.get()) button->clicked.DisconnectAll();

  // Keeps the order of first appearance: pieces asking for Run, Crawl, Run and Rope give Run,
  // Crawl, Rope.
  std::vector<WalkType> modes;
  for (const auto& ref : Config().CanUsePrefabs) {
    SectionGround* piece = ref.get();
    if (!piece) continue;
    const WalkType mode = piece->walkType();
    if (std::find(modes.begin(), modes.end(), mode) != modes.end()) continue;
    modes.push_back(mode);
    hr::Debug::Log("@@AddTypes_" + std::string(WalkTypeName(mode)));
  }

  // Five modes with three buttons wire three. The modes left over have no button, and ButtonFor
  // returns null for them.
  const std::size_t count = std::min({modes.size(), std::size_t{kMaxButtons}, Buttons.size()});
  for (std::size_t i = 0; i < count; ++i) {
    const WalkType mode = modes[i];
    const std::string name(WalkTypeName(mode));
    hr::Debug::Log("@@@_Index_" + std::to_string(i));
    // A missing picture leaves the old icon, but the button is still wired below.
    if (auto sprite = hr::Assets::Load<hr::Sprite>("Texture/" + name)) {
      hr::Debug::Log("@@@_Types_" + name);
      if (i < ButtonIcons.size())
        if (hr::Image* icon = ButtonIcons[i].get()) icon->sprite = std::move(sprite);
    }
    hr::Button* button = Buttons[i].get();
    if (!button) continue;
    // Holds the runner by reference handle and tests it at each click, so a click after the runner
    // is gone does nothing.
    button->clicked.Connect([runner = Runner, mode] {
      if (SimpleRunnerControl* r = runner.get()) r->OrderChangeToType(static_cast<int>(mode));
    });
    CorrectAnswer[mode] = Buttons[i];
    // Kept beside CorrectAnswer because a map sorts by mode and would lose the button order that
    // WiredModes reports.
    wiredOrder_.emplace_back(mode, Buttons[i]);
  }
}

std::vector<WalkType> TestControl::WiredModes() const {
  std::vector<WalkType> modes;
  for (const auto& [mode, button] : wiredOrder_) modes.push_back(mode);
  return modes;
}

hr::Button* TestControl::ButtonFor(WalkType mode) const {
  auto it = CorrectAnswer.find(mode);
  return it == CorrectAnswer.end() ? nullptr : it->second.get();
}

// Pulses the button for a mode, or does nothing if none is wired. One acting button is remembered,
// so an earlier hint has to be stopped before another button is hinted.
void TestControl::HintButton(WalkType type) {
  hr::Button* button = ButtonFor(type);
  if (!button) return;
  ActingButton = hr::Ref<hr::Button>(button);
  hr::Tweens::Instance()
      .ScaleTo(button->sceneObject(), glm::vec3(kHintScale), kHintPulse)
      .SetLoops(-1, hr::LoopType::Restart);
}

// Works on the remembered button, whatever mode is passed in.
void TestControl::StopHint(WalkType /*type*/) {
  hr::Button* button = ActingButton.get();
  if (!button) return;
  hr::Tweens::Instance().Pause(button->sceneObject());
  // The pause can catch the pulse anywhere between 1.0 and 1.1, so the size is put back by hand.
  button->transform().setLocalScale(glm::vec3(1.0f));
  ActingButton.Reset();
}

void TestControl::PerfectAct() {
  // Off and then on, so a message still showing from the last perfect switch is activated anew.
  hr::SetActive(PerfectHint, false);
  hr::SetActive(PerfectHint, true);
  CallLater("PerfectDelay", kPerfectHintTime, [this] { PerfectDelay(); });
  RunSignals::perfectSwitch.Emit();
}

void TestControl::PerfectDelay() {
  hr::SetActive(PerfectHint, false);
}

// Adds one coin a call; listeners receive the run's new total, not the step.
void TestControl::AddGem(int /*Count*/) {
  TempGem += 1;
  RunSignals::coinPicked.Emit(TempGem);
}

// Moves the run's coins into the stored gold. Clearing TempGem makes a second call add nothing,
// and the text reads the gold back so that it shows the clamped value.
void TestControl::TempGemToOwn() {
  setGold(Gold() + TempGem);
  TempGem = 0;
  SetText(GlobalGem, ShortCoins(Gold()));
}

// Each pass adds 20 progress, so five passes make the 100 one unlock costs. The coins are shown
// and reported here but stay in TempGem until TempGemToOwn banks them.
void TestControl::UpdateLevelPassUI() {
  SetText(LevelTitle, "Level " + std::to_string(NowLevel()) + "\n Pass");
  setProgress(Progress() + kProgressPerPass);
  SetText(TempGemGet, ShortCoins(TempGem));
  LevelResult::passed.Emit(1, TempGem, 0);
  hr::SetActive(GameUI, false);
}

// Progress may go below zero, as its range allows: 60 becomes -40.
void TestControl::UnlockSkin() {
  setProgress(Progress() - kProgressPerUnlock);
  // Reads the skin id before it is raised below, so the page opens for the skin now due. The test
  // matters because calling an empty std::function throws.
  if (Unlock) Unlock(NowUnlockSkin());
  setNowUnlockSkin(NowUnlockSkin() + 1);
}

// Share of the track covered along x: 120 of 240 units gives 0.5. The divisor is at least 1, which
// covers a track without a finish, whose length is 0. The result is not capped at 1.
float TestControl::GetPassValue() const {
  const hr::SceneObject* root = Root.get();
  const SimpleRunnerControl* runner = Runner.get();
  if (!root || !runner) return 0.0f;
  const float travelled = runner->transform().position().x - root->transform().position().x;
  return travelled / std::max(1.0f, LevelLength_);
}

// The whole-number division drops the hundreds before formatting, so 1999 shows as 1.0k and 25400
// as 25.0k.
std::string TestControl::ShortCoins(int value) {
  if (value < 1000) return std::to_string(value);
  return fmt::format("{:.1f}k", static_cast<double>(value / 1000));
}
