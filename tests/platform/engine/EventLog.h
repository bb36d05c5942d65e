// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace hr::test {

// Records lifecycle calls of Probe components into one ordered list.
struct EventLog {
  std::vector<std::string> events;
  void Add(std::string e) { events.push_back(std::move(e)); }
  void Clear() { events.clear(); }
};

class Probe final : public Behaviour<Probe> {
 public:
  EventLog* log = nullptr;
  std::string label;
  Ref<SceneObject> target;  // a reference that copies must remap
  Ref<Probe> buddy;

  void OnCreate() override { Add("awake"); }
  void OnFirstFrame() override { Add("start"); }
  void OnFrame() override { Add("update"); }
  void OnDestroyed() override { Add("destroy"); }
  void VisitRefs(const RefVisitor& visit) override {
    visit(target);
    visit(buddy);
  }

 private:
  void Add(const char* what) {
    if (log) log->Add(label + ":" + what);
  }
};

}  // namespace hr::test
