// SPDX-License-Identifier: MIT
#include "qa/DumpValues.h"

#include <cmath>

#include "platform/engine/AnimationController.h"
#include "platform/engine/SceneObject.h"

namespace qa::dump {

// Turns engine values into JSON for the dump sections. Vector components and the animator's turn
// go through Num, so they share one rounding, and a missing object or animator becomes null.
double Num(double value) {
  const double scale = std::pow(10.0, StateDump::kDecimals);
  const double rounded = std::round(value * scale) / scale;
  return rounded == 0.0 ? 0.0 : rounded;  // no "-0.0"
}

Json Vec(glm::vec3 v) {
  return Json::array({Num(v.x), Num(v.y), Num(v.z)});
}

Json ActiveOf(const hr::Ref<hr::SceneObject>& object) {
  const hr::SceneObject* o = object.get();
  return o ? Json(o->isShown()) : Json(nullptr);
}

Json AnimatorOf(const hr::AnimationController* animator) {
  if (!animator) return nullptr;
  Json bools = Json::object();
  for (const auto& [name, value] : animator->bools()) bools[name] = value;
  // The turn is the local angle about y, so a parent's rotation does not show in it.
  return {{"state", animator->currentState()},
          {"bools", std::move(bools)},
          {"turn", Num(animator->transform().localEulerAngles().y)}};
}

}  // namespace qa::dump
