// SPDX-License-Identifier: MIT
#include "platform/engine/Animator.h"

#include "platform/engine/Time.h"

namespace hr {

// Holds one current state and its clock. SetTrigger records the name, swaps in a mapped state if
// there is one and passes it to Play, which zeroes the clock that Update advances.
void Animator::SetTrigger(const std::string& name) {
  if (name.empty()) return;
  history_.push_back(name);
  auto mapped = triggerStates_.find(name);
  // A trigger mapped to an empty state stays in the history but changes nothing.
  Play(mapped == triggerStates_.end() ? name : mapped->second);
}

void Animator::ResetTrigger(const std::string&) {}

void Animator::SetBool(const std::string& name, bool value) {
  bools_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& stateName) {
  if (stateName.empty()) return;  // content leaves the state empty to mean "play nothing"
  state_ = stateName;
  stateTime_ = 0.0f;
}

void Animator::MapTrigger(const std::string& trigger, const std::string& state) {
  triggerStates_[trigger] = state;
}

void Animator::Update() {
  stateTime_ += Time::deltaTime();
}

}  // namespace hr
