// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace hr {

// Stand-in for an animation controller: named triggers, booleans and states. A trigger moves
// the controller to the state of the same name (or the one mapped to it) on the next
// evaluation, which happens at once here since there are no transition times; the renderer
// and the tests read the current state.
class AnimationController final : public Behaviour<AnimationController> {
 public:
  // An empty name sets nothing, as an empty state plays nothing.
  void Fire(const std::string& name);
  // Triggers are taken at once, so there is never one pending to clear; kept for callers
  // that clear a trigger before setting another.
  void ResetFire(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;  // false when never set
  // Switches to the state, starting it over if it is the current one.
  void Play(const std::string& stateName);

  // `initialState` until a trigger or Play picks another.
  const std::string& currentState() const { return state_.empty() ? initialState : state_; }
  float stateTime() const { return stateTime_; }  // scaled seconds in the current state
  // Maps a trigger to the state it leads to; unmapped triggers lead to the state of their name.
  void MapTrigger(const std::string& trigger, const std::string& state);
  const std::map<std::string, bool>& bools() const { return bools_; }
  // Every trigger set since creation, for tests and traces.
  const std::vector<std::string>& triggerHistory() const { return history_; }

  void OnFrame() override;  // advances the state clock

  std::string initialState = "Idle";

 private:
  std::string state_;  // empty: still in initialState, which the builder may set late
  float stateTime_ = 0.0f;
  std::map<std::string, std::string> triggerStates_;
  std::map<std::string, bool> bools_;
  std::vector<std::string> history_;
};

}  // namespace hr
