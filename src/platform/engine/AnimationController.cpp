// SPDX-License-Identifier: MIT
#include "platform/engine/AnimationController.h"

#include "platform/engine/Time.h"

namespace hr {

// Each trigger resolves to a state name and goes through Play, which restarts the clock that
// OnFrame advances. The history records the trigger itself before the mapping is applied, so it
// grows even when the mapped state is empty and Play does nothing.
void AnimationController::Fire(const std::string& name) {
  if (name.empty()) return;
  history_.push_back(name);
  auto mapped = triggerStates_.find(name);
  Play(mapped == triggerStates_.end() ? name : mapped->second);
}

void AnimationController::ResetFire(const std::string&) {}

void AnimationController::SetBool(const std::string& name, bool value) {
  bools_[name] = value;
}

// Uses find because operator[] would insert missing names and cannot run on a const map.
bool AnimationController::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void AnimationController::Play(const std::string& stateName) {
  if (stateName.empty()) return;  // content leaves the state empty to mean "play nothing"
  state_ = stateName;
  stateTime_ = 0.0f;
}

void AnimationController::MapTrigger(const std::string& trigger, const std::string& state) {
  triggerStates_[trigger] = state;
}

void AnimationController::OnFrame() {
  stateTime_ += Time::frameTime();
}

}  // namespace hr
