// SPDX-License-Identifier: MIT
#include "gameplay/Gold.h"

#include "gameplay/RunSignals.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

void Gold::OnFirstFrame() {
  k = hr::Random::Range(0, 100);
  if (k > kShowAtMost) sceneObject().SetActive(false);
  // Only a coin left showing turns: a hidden one never comes back.
  if (k > kSpinAtMost || !isEnabledAndShown()) return;
  firstSpin_ = hr::Time::frameCount();
  spun_ = 0;
  engine().looks().Add(*this);
}

// Placed coins never move, so the steps taken late give the turn taken step by step.
void Gold::OnSettleLook() {
  const std::int64_t owed = hr::Time::frameCount() - firstSpin_ + 1;
  for (; spun_ < owed; ++spun_)
    transform().Rotate({0.0f, kSpinDegreesPerFrame, 0.0f}, hr::Space::World);
}

void Gold::OnZoneEnter(hr::Collider& other) {
  if (!other.sceneObject().CompareTag("Player")) return;
  // The pickup sound (this coin's audio source clip, volume 1, pitch 1) goes through the UI
  // sound player once it is part of the scene.
  for (const auto& child : transform().children())
    if (hr::SceneObject* c = child.get()) c->SetActive(false);
  RunSignals::coinTaken.Emit(transform().position());
  if (TestControl* control = TestControl::Instance.get()) control->AddGem(1);
}
