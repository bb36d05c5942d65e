// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"

namespace hr {

// Delayed calls and timed routines, both on scaled time. A delayed call keeps its method name
// for traces and is dropped when its component is gone; a routine stops with its component.
class Scheduler final {
 public:
  void CallLater(Component& owner, std::string methodName, float delaySeconds,
                 std::function<void()> call);
  void Start(Component& owner, Routine routine);
  void StopAll(const Component& owner);

  // Frame steps.
  void RunDueCalls();
  void ResumeRoutines();

  void Clear();
  std::size_t pendingCalls() const { return calls_.size(); }
  std::size_t runningRoutines() const { return routines_.size(); }
  bool IsCallPending(const Component& owner, std::string_view methodName) const;
  // Every delayed call (owner, method name), just before it runs; for traces.
  Signal<const Component&, const std::string&>& invoked() { return invoked_; }

 private:
  struct Call {
    Ref<Component> owner;
    std::string name;
    double due;
    std::uint64_t sequence;
    std::function<void()> call;
  };
  struct Running {
    Ref<Component> owner;
    Routine routine;
  };

  static bool Advance(Routine& routine);

  std::vector<Call> calls_;  // sorted by (due, sequence)
  std::vector<Running> routines_;
  std::uint64_t nextSequence_ = 0;
  Signal<const Component&, const std::string&> invoked_;
  bool resuming_ = false;
  std::vector<ObjectId> stoppedDuringPass_;
};

}  // namespace hr
