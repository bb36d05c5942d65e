// SPDX-License-Identifier: MIT
#include "ui/TutorialPointer.h"

#include <algorithm>
#include <cmath>

#include "gameplay/RunSignals.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace {

// Decides each frame whether a button needs pointing at, then shows the pointer over it or hides
// it. Target() makes that choice from the runner, the level and the stored flag, and its null
// answer means hide. Movement presses come in separately through a signal; enough right ones set
// the flag, and from then on Target() answers null.
constexpr double kTwoPi = 6.283185307179586;

}  // namespace

std::string_view TutorialPointer::Words(WalkType mode) {
  switch (mode) {
    case WalkType::Crawl:
      return "Tap to crawl";
    case WalkType::LeftCoverSneak:
      return "Tap to edge along";
    case WalkType::Rope:
      return "Tap to hang on";
    case WalkType::Climb:
      return "Tap to climb";
    case WalkType::Sneak:
      return "Tap to sneak";
    case WalkType::Idle:
    case WalkType::Run:
      break;
  }
  return "Tap here";
}

bool TutorialPointer::Learnt() {
  return hr::Preferences::GetInt(kDoneKey, 0) != 0;
}

void TutorialPointer::OnCreate() {
  pressed_ = RunSignals::pressed.Connect([this](WalkType, PressVerdict verdict) {
    if (verdict != PressVerdict::CorrectSwitch) return;
    // Target() is asked first, so a right press while nothing is pointed at isn't counted. The
    // first two counted presses stop here with 1 and 2; the third goes on to store the flag.
    if (!Target() || ++rightPresses_ < kRightPressesToLearn) return;
    hr::Preferences::SetInt(kDoneKey, 1);
    Hide();
  });
}

void TutorialPointer::OnFrame() {
  if (const hr::UiRect* button = Target())
    Show(*button);
  else
    Hide();
}

const hr::UiRect* TutorialPointer::Target() const {
  const SimpleRunnerControl* runner = SimpleRunnerControl::Instance.get();
  const TestControl* level = TestControl::Instance.get();
  if (!runner || !level || !runner->IsRun) return nullptr;
  // An idle runner passes without NeedChange; any other mode needs it.
  if (runner->NowType != WalkType::Idle && !runner->NeedChange) return nullptr;
  // Cheapest first: the flag and the level are read from the store.
  if (Learnt() || level->NowLevel() != 1) return nullptr;
  const hr::Button* button = level->ButtonFor(runner->AimType);
  return button ? button->sceneObject().Get<hr::UiRect>() : nullptr;
}

void TutorialPointer::Show(const hr::UiRect& button) {
  hr::SceneObject* shown = pointer.get();
  if (!shown) return;
  if (hr::Text* words = caption.get()) {
    if (const SimpleRunnerControl* runner = SimpleRunnerControl::Instance.get())
      words->text = std::string(Words(runner->AimType));
  }
  if (hr::UiRect* rect = shown->Get<hr::UiRect>()) {
    const float bob =
        kBobHeight * static_cast<float>(std::sin(kTwoPi * kBobPerSecond * hr::Time::rawTime()));
    // Clamping needs maxOffset to be zero or more. With maxOffset 200 and a button at 260, the
    // pointer stands at 200 and the arrow is moved 60 within it.
    const float x = std::clamp(button.anchoredPosition.x, -maxOffset, maxOffset);
    // The bob runs from -18 to 18, so adding kBobHeight keeps the pointer from dipping below the
    // clearance.
    rect->anchoredPosition = {
        x, button.anchoredPosition.y + button.sizeDelta.y + kClearance + kBobHeight + bob};
    if (hr::UiRect* tip = arrow.get()) tip->anchoredPosition.x = button.anchoredPosition.x - x;
  }
  shown->SetActive(true);
}

void TutorialPointer::Hide() {
  if (hr::SceneObject* shown = pointer.get(); shown && shown->activeFlag()) shown->SetActive(false);
}

void TutorialPointer::VisitRefs(const hr::RefVisitor& visit) {
  visit(pointer);
  visit(caption);
  visit(arrow);
}
