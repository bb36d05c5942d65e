// SPDX-License-Identifier: MIT
#include "ui/PauseMenu.h"

#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "ui/CommonUIControl.h"
#include "ui/SettingWindow.h"

namespace {

bool Covered() {
  return hr::Time::paused(hr::Time::PauseReason::Covered);
}

// A level or runner that is not there counts as no run, so the pad then belongs to the menus.
bool RunInPlay() {
  const TestControl* control = TestControl::Instance.get();
  const SimpleRunnerControl* runner = control ? control->Runner.get() : nullptr;
  return runner && runner->IsRun;
}

// The start button, where a click on it would land: on the home screen, not covered.
hr::Button* ReachableStart() {
  CommonUIControl* home = CommonUIControl::Instance.get();
  hr::Button* start = home ? home->startGameBtn.get() : nullptr;
  if (!start || !start->isEnabledAndShown() || !hr::UiSystem::WouldTakeClick(*start))
    return nullptr;
  return start;
}

}  // namespace

void PauseMenu::NoteClosed() {
  // Only the frame number is kept, so the mark runs out by itself and nothing has to reset it.
  closedFrame_ = hr::Time::frameCount();
}

void PauseMenu::OnFrame() {
  if (auto* ui = engine().Get<hr::UiSystem>()) ui->SetPadPlays(RunInPlay());
  const std::vector<hr::KeyCode> keys = hr::Input::KeysDown();
  for (const hr::KeyCode key : keys) {
    switch (key) {
      case hr::KeyCode::Background:
        hr::Time::setPaused(hr::Time::PauseReason::Background, true);
        // The pause above has its own reason, and Foreground lifts only that one; the menu opened
        // here stays open.
        if (RunInPlay()) SetOpen(true);
        break;
      case hr::KeyCode::Foreground:
        hr::Time::setPaused(hr::Time::PauseReason::Background, false);
        break;
      case hr::KeyCode::Escape:
        // Escape only opens here. If the close button took it in frame 500, the window is already
        // shut when this runs, and only the matching frame number keeps it from opening again.
        if (!Covered() && !IsOpen() && closedFrame_ != hr::Time::frameCount()) SetOpen(true);
        break;
      case hr::KeyCode::Start:
        // Leaves the switch, not the loop: the frame's other keys are still handled.
        if (Covered()) break;
        if (IsOpen()) {
          SetOpen(false);
        } else if (hr::Button* start = ReachableStart()) {
          start->Press();
        } else {
          SetOpen(true);
        }
        break;
      default:
        break;
    }
  }
}

void PauseMenu::VisitRefs(const hr::RefVisitor& visit) {
  visit(window);
}

// Asks the window itself, so opening and closing by its own buttons count too.
bool PauseMenu::IsOpen() const {
  const SettingWindow* settings = window.get();
  return settings && settings->sceneObject().activeFlag();
}

void PauseMenu::SetOpen(bool open) {
  if (SettingWindow* settings = window.get()) settings->SetWindowEnabled(open);
}
