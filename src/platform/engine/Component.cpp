// SPDX-License-Identifier: MIT
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace hr {

// A copy shares the fields but none of the lifecycle: it wakes and starts on its own.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}
Engine& Component::engine() const {
  return owner_->engine();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled && owner_) owner_->engine().OnShown(*this);
}

void Component::setFrameCalls(bool on) {
  wantsUpdate_ = on && WantsFrame();
  if (wantsUpdate_ && owner_ && started_ && !dying_ && isEnabledAndShown())
    owner_->engine().JoinUpdates(*this);
}

bool Component::isEnabledAndShown() const {
  return enabled_ && owner_ && owner_->isShown();
}

void Component::CallLater(std::string methodName, float delaySeconds, std::function<void()> call) {
  engine().scheduler().CallLater(*this, std::move(methodName), delaySeconds, std::move(call));
}

void Component::StartRoutine(Routine routine) {
  if (!isEnabledAndShown()) return;  // an inactive object cannot run routines
  engine().scheduler().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  engine().scheduler().StopAll(*this);
}

}  // namespace hr
