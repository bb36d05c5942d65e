// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/ui/Rect.h"

namespace hr {

// The immediate-mode debug GUI. Components call Gui::Button in their OnDebugGui hook; it records a
// rectangle with a label (screen pixels, origin top left) and is true in the frame in which
// it was clicked: by a pointer click of that frame inside the rectangle, or by a ClickLabel
// request made before that frame's GUI pass. Each click and each request is taken by the
// first button that matches it. The pointer clicks reach the retained UI as well.
class Gui final : public EngineSystem {
 public:
  struct Drawn {
    Rect rect;
    std::string label;
  };

  // False outside the GUI pass, and when no Gui is installed.
  static bool Button(const Rect& rect, std::string_view label);
  // The system installed in the live engine.
  static Gui& Instance();

  // Clicks the button with this label in the next GUI pass. Refused (false) if no button of
  // that label was drawn in the last pass, so that a stale request never fires later.
  bool ClickLabel(std::string_view label);
  // The buttons of the last finished pass; during Render, those of this frame.
  const std::vector<Drawn>& lastFrame() const { return lastFrame_; }

  void RunGui(Engine& engine) override;  // opens the pass, before the OnDebugGui hooks
  void EndGui(Engine& engine) override;  // closes it, after them
  void OnSceneCleared(Engine& engine) override;

 private:
  bool Hit(const Rect& rect, std::string_view label);

  bool inPass_ = false;
  std::vector<Drawn> drawing_;
  std::vector<Drawn> lastFrame_;
  std::vector<std::string> requestedLabels_;  // for the next pass
  std::vector<std::string> passLabels_;       // for this pass, not yet taken
  std::vector<glm::vec2> passClicks_;         // for this pass, not yet taken
};

}  // namespace hr
