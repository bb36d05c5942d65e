// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace hr {

// What the page's layout says of the phone around the canvas: whether it is held sideways (the
// page then covers the game with its "Turn your phone" card) and how far the screen's safe area
// begins below the top, as the page's style sheet has them (env(safe-area-inset-top)).
struct PageLayout {
  bool turned = false;
  float topInset = 0.0f;  // CSS pixels

  // The notch helper's answer for this layout on a canvas of `points` CSS pixels: "0" without
  // an inset, else "1_0,0,<width>,<inset>" in the pixels of the phone that the game's layout is
  // drawn for (the UI canvas's 1080-wide reference, fitted as the canvas fits the screen), since
  // the game moves its top bar by the helper's height in canvas units. So the bar moves by the
  // inset whatever the pixel ratio, and the answer does not change when the renderer draws at a
  // lighter one. Empty while the phone is held sideways: the top of a portrait game is not known
  // until it is upright again, and the game asks again meanwhile.
  std::string NotchAnswer(glm::ivec2 points) const;
};

}  // namespace hr
