// SPDX-License-Identifier: MIT
#include "gameplay/Gold.h"

#include "gameplay/RunSignals.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

void Gold::Start() {
  k = hr::Random::Range(0, 100);
  if (k > kShowAtMost) gameObject().SetActive(false);
}

void Gold::Update() {
  if (k <= kSpinAtMost) transform().Rotate({0.0f, kSpinDegreesPerFrame, 0.0f}, hr::Space::World);
}

void Gold::OnTriggerEnter(hr::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  // The pickup sound (this coin's audio source clip, volume 1, pitch 1) goes through the UI
  // sound player once it is part of the scene.
  for (const auto& child : transform().children())
    if (hr::GameObject* c = child.get()) c->SetActive(false);
  RunSignals::coinTaken.Emit(transform().position());
  if (TestControl* control = TestControl::Instance.get()) control->AddGem(1);
}
