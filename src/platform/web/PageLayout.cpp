// SPDX-License-Identifier: MIT
#include "platform/web/PageLayout.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/sdk/NotchHelper.h"
#include "platform/ui/Canvas.h"

namespace hr {

std::string PageLayout::NotchAnswer(glm::ivec2 points) const {
  if (turned) return {};
  if (points.x <= 0 || points.y <= 0 || !(topInset > 0.0f)) return NotchHelper::kNoNotch;
  // CSS pixels per canvas unit: the whole canvas fits the screen, as Canvas lays it out.
  const glm::vec2 fit = glm::vec2(points) / Canvas::kReferenceSize;
  const float pointsPerUnit = std::min(fit.x, fit.y);
  // No inset reaches below the canvas.
  const float inset = std::min(topInset, static_cast<float>(points.y));
  const long height = std::lround(inset / pointsPerUnit);
  if (height <= 0) return NotchHelper::kNoNotch;
  return fmt::format("1_0,0,{},{}", std::lround(static_cast<float>(points.x) / pointsPerUnit),
                     height);
}

}  // namespace hr
