// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "qa/StateDump.h"

namespace hr {
class AnimationController;
class SceneObject;
}  // namespace hr

// How every dump section writes its values, so that all of them read alike.
namespace qa::dump {

using Json = StateDump::Json;

// Rounded to StateDump::kDecimals, and never "-0.0".
double Num(double value);
Json Vec(glm::vec3 v);
// Whether the object is active in the hierarchy; null once it is gone.
Json ActiveOf(const hr::Ref<hr::SceneObject>& object);
// The state, the booleans and the body's turn in degrees; null without an animator.
Json AnimatorOf(const hr::AnimationController* animator);

}  // namespace qa::dump
