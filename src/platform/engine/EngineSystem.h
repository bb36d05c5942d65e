// SPDX-License-Identifier: MIT
#pragma once

namespace hr {

class Engine;

// A subsystem that the frame loop calls at fixed points of every frame. Each one owns its
// own lists (tweens, trigger contacts, the UI tree ...) and stays ignorant of the others.
class EngineSystem {
 public:
  EngineSystem() = default;
  EngineSystem(const EngineSystem&) = delete;
  EngineSystem& operator=(const EngineSystem&) = delete;
  virtual ~EngineSystem() = default;

  virtual void PollInput(Engine&) {}        // after time advanced, before first-frame hooks
  virtual void DispatchPointer(Engine&) {}  // after first-frame hooks, before OnFrame
  virtual void AdvanceTweens(Engine&) {}    // after routines
  virtual void StepTriggers(Engine&) {}     // after tweens
  virtual void RunGui(Engine&) {}           // wraps the debug GUI pass (see Engine::Tick)
  virtual void EndGui(Engine&) {}
  virtual void Render(Engine&) {}  // last, after deferred destruction
  // Told after a scene switch destroyed what was not kept, and at teardown: drop what belonged
  // to destroyed objects. Kept objects survive a switch, so their entries must too.
  virtual void OnSceneCleared(Engine&) {}
};

}  // namespace hr
