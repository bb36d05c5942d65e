// SPDX-License-Identifier: MIT
#include "gameplay/SimpleRunnerControl.h"

#include "common/EventCenter.h"
#include "common/UserDataPrefs.h"
#include "gameplay/FakeRunner.h"
#include "gameplay/GameController.h"
#include "gameplay/LevelResult.h"
#include "gameplay/MovementModes.h"
#include "gameplay/RunSignals.h"
#include "gameplay/RunnerModes.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/storage/Assets.h"
#include "services/AdsController.h"
#include "services/VibrateController.h"

using Tandel::Client::Game::Common::EGameEvent;
using Tandel::Client::Game::Common::EventCenter;
using Tandel::Client::Game::Common::UserDataPrefs;

namespace {

// Moves the player's runner along the track and turns button presses into changes of movement
// mode. A press goes through OrderChangeToType to JudgePress, and its verdict leads to
// CorrectSwitch, ChangeFailed, a plain ChangeToType or nothing. ChangeToType sets the speed ratio
// that OnFrame multiplies into the next step. StartRun needs isInGame, which ArriveFinalLine and
// Fail clear, so ResetLevel has to come between two runs. The level controller, rival, camera rig
// and effects are reached through references that may be empty, so they are tested before use.
constexpr const char* kSkinTexture = "Texture/Charactor/Skin_";  // + the item id
constexpr int kDefaultSkin = 1;  // the skin every player owns from the start

// Id 3 loads Texture/Charactor/Skin_3. ChangeEquipItem tests the result for null.
std::shared_ptr<hr::Texture2D> SkinTexture(int id) {
  return hr::Assets::Load<hr::Texture2D>(kSkinTexture + std::to_string(id));
}

}  // namespace

// Puts the skin on once directly, because the listener reacts only to later equip changes. An
// animator linked beforehand is kept.
void SimpleRunnerControl::OnCreate() {
  Instance = hr::Ref<SimpleRunnerControl>(this);
  if (!animator) animator = sceneObject().FindInChildren<hr::AnimationController>(true);
  ChangeEquipItem();
  // Never removed: the runner lives as long as the game, and a stale listener is skipped.
  EventCenter::AddListener(EGameEvent::eGameEvent_ChangeEquipItem,
                           Callback<>(*this, &SimpleRunnerControl::ChangeEquipItem));
}

// The comparison keeps a newer runner registered if it has already taken over Instance.
void SimpleRunnerControl::OnDestroyed() {
  if (Instance.get() == this) Instance.Reset();
}

void SimpleRunnerControl::VisitRefs(const hr::RefVisitor& visit) {
  visit(fakeRunner);
  visit(dust);
  visit(tailing);
  visit(meshRenderer);
  visit(animator);
}

void SimpleRunnerControl::OnFrame() {
  // World space keeps the yaw of 90 degrees set in ResetLevel from turning MoveDirection. With a
  // ratio of 1, a basic speed of 5 and a bonus of 0.2 the runner covers 6 units a second.
  if (IsRun)
    transform().Translate(MoveDirection * hr::Time::frameTime() * Speed(), hr::Space::World);
  // Falls on every frame, running or not, and goes on below zero: the negative part times the
  // hint. Started at 1.5, it passes -3.0 after 4.5 seconds.
  PerfectCountdown -= hr::Time::frameTime();
  if (NeedHint) {
    TestControl* control = TestControl::Instance.get();
    if (control && control->NowLevel() == 1 && PerfectCountdown < kHintDelay && NeedChange) {
      control->HintButton(AimType);
      // False means a hint is showing. Without this the pulse would be started again each frame;
      // StopHint sets it back.
      NeedHint = false;
    }
  }
}

// The single path for this runner's mode changes. Asking for the current mode returns before any
// effect is touched, so callers need not check first.
void SimpleRunnerControl::ChangeToType(WalkType type) {
  if (type == NowType) return;
  hr::SetActive(dust, false);
  if (type == WalkType::Crawl) hr::SetActive(tailing, false);
  // When PoseBody gives no ratio, SpeedRatio keeps its old value, yet SetMode below still runs.
  if (const std::optional<float> ratio = PoseBody(animator.get(), type)) {
    SpeedRatio = *ratio;
    if (type == WalkType::Idle) {
      // A perfect switch's bonus lasts through later modes until the runner goes idle here.
      SpeedBouns = 0.0f;
      hr::SetActive(tailing, false);
    }
    if (type == WalkType::Run) hr::SetActive(dust, true);
  }
  SetMode(*this, type, "runner");
}

// Reads state without changing it, so the verdict can be announced before it is acted on. The
// order of the tests matters: a switch that is owed is judged before the lock is looked at.
PressVerdict SimpleRunnerControl::JudgePress(WalkType pressed) const {
  if (!IsRun) return PressVerdict::NotRunning;
  // An idle runner counts as owing a switch even with NeedChange false, so the button for AimType
  // gets it moving again.
  const bool switchOwed = NowType == WalkType::Idle || NeedChange;
  if (switchOwed)
    return pressed == AimType ? PressVerdict::CorrectSwitch : PressVerdict::WrongWhileOwed;
  // Outside a lock, a danger mode is ignored without the penalty of a miss.
  if (!IsLock)
    return IsDangerMode(pressed) ? PressVerdict::IgnoredDangerMode : PressVerdict::FreeSwitch;
  return pressed == AimType && NowType != AimType ? PressVerdict::WrongWhileLocked
                                                  : PressVerdict::Ignored;
}

// Index is the numeric value of a WalkType, as the handlers wired in TestControl::SetButtons pass
// it. The vibration comes before the verdict, so ignored presses are felt too.
void SimpleRunnerControl::OrderChangeToType(int Index) {
  Shock();
  const auto pressed = static_cast<WalkType>(Index);
  const PressVerdict verdict = JudgePress(pressed);
  // Sent before the switch below, so listeners still find the old NowType.
  RunSignals::pressed.Emit(pressed, verdict);
  switch (verdict) {
    case PressVerdict::CorrectSwitch:
      CorrectSwitch(pressed);
      break;
    case PressVerdict::WrongWhileOwed:
    case PressVerdict::WrongWhileLocked:
      ChangeFailed();
      break;
    case PressVerdict::FreeSwitch:
      ChangeToType(pressed);
      break;
    case PressVerdict::NotRunning:
    case PressVerdict::IgnoredDangerMode:
    case PressVerdict::Ignored:
      break;
  }
}

// Settles an owed switch. The perfect test must precede ChangeToType, which changes the mode it
// compares with.
void SimpleRunnerControl::CorrectSwitch(WalkType pressed) {
  // Pressing the right button while already in that mode clears the debt but earns no bonus,
  // however much time is left.
  if (NowType != pressed && PerfectCountdown > 0.0f) {
    if (TestControl* control = TestControl::Instance.get()) control->PerfectAct();
    SpeedBouns = kPerfectBonus;
    hr::SetActive(tailing, true);
  }
  NeedChange = false;
  ChangeToType(pressed);
  IsLock = true;
  StopHint();
}

// Adds the second vibration of a miss; OrderChangeToType gave the first. Mode and NeedChange stay
// as they were, so the player can try again.
void SimpleRunnerControl::ChangeFailed() {
  CallLater("Shock", kSecondShockDelay, [this] { Shock(); });
}

void SimpleRunnerControl::Shock() {
  if (!UserDataPrefs::IsShock()) return;
  if (VibrateController* haptics = VibrateController::instance.get()) haptics->Vibrate();
}

// Lets a runner already in AimType pass and halts any other. IsRun stays true, so the next press
// is judged as an owed switch.
void SimpleRunnerControl::CheckChangeToDo() {
  if (AimType == NowType) return;
  // Read before the change to Idle; a runner that was already standing does not report a second
  // stop.
  const bool wasMoving = NowType != WalkType::Idle;
  ChangeToType(WalkType::Idle);
  if (wasMoving) RunSignals::stopped.Emit(AimType);
}

// The leading :: reaches the free function, which this member's own name would otherwise hide.
void SimpleRunnerControl::EnterLockedZone(WalkType Type) {
  ::EnterLockedZone(*this, Type);
}

void SimpleRunnerControl::ExitLockedZone() {
  LeaveLockedZone(*this);
}

// Does nothing unless OnFrame has started a hint, so it can be called at any time.
void SimpleRunnerControl::StopHint() {
  if (NeedHint) return;
  if (TestControl* control = TestControl::Instance.get()) control->StopHint(AimType);
  NeedHint = true;
}

// Refuses a second start during a run, and a start after a finish or failure until ResetLevel has
// set isInGame.
void SimpleRunnerControl::StartRun() {
  if (IsRun || !isInGame) return;
  TestControl* control = TestControl::Instance.get();
  if (control) {
    // Comes before anything moves: the track is laid from the runner's present position, and
    // CreateMap shows the rival that ResetLevel hid.
    control->CreateMap();
    hr::SetActive(control->GameUI, true);
  }
  IsRun = true;
  ChangeToType(WalkType::Run);
  if (FakeRunner* rival = fakeRunner.get()) {
    rival->IsRun = true;
    rival->ChangeToType(WalkType::Run);
    rival->MoveDirection = {1.0f, 0.0f, 0.0f};
  }
  if (GameController* rig = GameController::Instance.get()) rig->LerpTo(rig->end);
  // Repeated here because ChangeToType returns early when the mode is already Run.
  hr::SetActive(dust, true);
  if (control) control->TempGem = 0;
  RunSignals::runStarted.Emit();
}

// Leaves the runner's position alone, so the next level starts where the last one ended.
void SimpleRunnerControl::ResetLevel() {
  sceneObject().SetActive(true);
  ChangeToType(WalkType::Idle);
  // A run lost on a rope would otherwise leave the figure hanging over the next start.
  SetHanging(bodyAnimator(), false);
  MoveDirection = {1.0f, 0.0f, 0.0f};
  isInGame = true;
  transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  if (FakeRunner* rival = fakeRunner.get()) {
    // Uses the same offset as the rival's copy of the track: a runner at z 0 puts the rival at z
    // 4.
    rival->transform().setPosition(transform().position() +
                                   glm::vec3(0.0f, 0.0f, TestControl::kRivalOffset));
    rival->sceneObject().SetActive(false);
    rival->ResetLevel();
  }
  // False on the first reset, so no advertisement is asked for when the game opens, but on each
  // later reset.
  if (isfirstInit)
    CallLater("WaitShowInterstitial", kInterstitialDelay, [this] { WaitShowInterstitial(); });
  isfirstInit = true;
}

void SimpleRunnerControl::WaitShowInterstitial() {
  if (AdsController* ads = AdsController::mInstance.get())
    ads->ShowInterstitial(kInterstitialThreshold);
}

void SimpleRunnerControl::ArriveFinalLine() {
  // Saved before IsRun is cleared, so that runEnded goes out only if a run was really under way.
  const bool wasRunning = IsRun;
  ChangeToType(WalkType::Idle);
  isInGame = false;
  IsRun = false;
  NeedChange = false;
  TestControl* control = TestControl::Instance.get();
  if (control) control->setNowLevel(control->NowLevel() + 1);
  if (FakeRunner* rival = fakeRunner.get()) {
    rival->ChangeToType(WalkType::Idle);
    rival->IsRun = false;
  }
  if (control) control->UpdateLevelPassUI();
  if (wasRunning) RunSignals::runEnded.Emit(true);
}

// Ends the run without raising the level, so the next reset prepares the same one again.
void SimpleRunnerControl::Fail() {
  const bool wasRunning = IsRun;
  StopHint();
  ChangeToType(WalkType::Idle);
  isInGame = false;
  IsRun = false;
  NeedChange = false;
  TestControl* control = TestControl::Instance.get();
  if (control) hr::SetActive(control->LevelPassUI, true);
  if (FakeRunner* rival = fakeRunner.get()) {
    rival->ChangeToType(WalkType::Idle);
    rival->IsRun = false;
  }
  if (control) {
    hr::SetActive(control->LevelFailUI, true);
    hr::SetActive(control->GameUI, false);
  }
  // Sent once the flags are cleared and the screens set, so listeners find the run already over.
  LevelResult::failed.Emit();
  if (wasRunning) RunSignals::runEnded.Emit(false);
}

void SimpleRunnerControl::ChangeEquipItem() {
  hr::SkinnedMeshRenderer* body = meshRenderer.get();
  if (!body) return;
  // An equipped id that names no skin (an edited save) stays in the save; until it names one,
  // the runner wears the default skin rather than no texture at all.
  std::shared_ptr<hr::Texture2D> texture = SkinTexture(UserDataPrefs::GetNowEquipItemId());
  body->material().setMainTexture(texture ? std::move(texture) : SkinTexture(kDefaultSkin));
}

// Takes its texture straight from Texture/, so 3 loads Texture/3, and leaves the stored equipped
// id alone. If the mesh or the texture is missing, the current look stays.
void SimpleRunnerControl::ChangeSkin(int Index) {
  auto* body = sceneObject().FindInChildren<hr::SkinnedMeshRenderer>(true);
  auto texture = hr::Assets::Load<hr::Texture2D>("Texture/" + std::to_string(Index));
  if (!body) hr::Debug::Log("Smr Null");
  if (!texture) hr::Debug::Log("Texture Null");
  if (body && texture) body->material().setMainTexture(std::move(texture));
}

bool SimpleRunnerControl::IsDangerType(WalkType type) const {
  return IsDangerMode(type);
}

// Halts the pose but leaves IsRun set, so the button for AimType starts the runner again.
void SimpleRunnerControl::Stop() {
  ChangeToType(WalkType::Idle);
}

void SimpleRunnerControl::DoAnimator(const std::string& Trigger) {
  if (hr::AnimationController* a = animator.get()) a->Fire(Trigger);
}
