// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class SettingWindow;

// The pause menu of the desktop and the game controller: the settings window stands in for
// it (CLOSE resumes). Put it on an object that is active from the start (the canvas, say).
// - Escape opens it when no button took the key: the settings panel's window button opens
//   and the window's close button closes it by themselves.
// - Start, on a controller, presses the start button where a click would reach it, and
//   otherwise opens or closes the menu.
// - Background (the window lost the focus or was minimised) stands the game still until
//   Foreground, and opens the menu over a run, so that the player comes back to a paused run.
// - A controller's d-pad and A play the movement buttons while a run is in play and get
//   around the menus otherwise.
// A full-screen advertisement takes Escape and Start, but not the background: the menu opens
// under it, and the game stays paused when the advertisement ends.
class PauseMenu final : public hr::Behaviour<PauseMenu> {
 public:
  hr::Ref<SettingWindow> window;

  // The window's close button was pressed: Escape closed the menu this frame, and must not
  // open it again.
  void NoteClosed();

  void OnFrame() override;  // after the UI dispatch has pressed this frame's shortcuts
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  bool IsOpen() const;
  void SetOpen(bool open);

  std::int64_t closedFrame_ = -1;
};
