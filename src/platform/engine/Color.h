// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

namespace hr {

// Linear RGBA, each channel 0..1.
using Color = glm::vec4;

namespace colors {
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};
}  // namespace colors

}  // namespace hr
