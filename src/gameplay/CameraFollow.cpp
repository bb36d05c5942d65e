// SPDX-License-Identifier: MIT
#include "gameplay/CameraFollow.h"

// Holds this object at a followed object's position plus offset, updated each frame. FollowMe
// switches the copying on; StopFollow, or a target that no longer resolves, switches it off.
void CameraFollow::Awake() {
  instance = hr::Ref<CameraFollow>(this);
}

void CameraFollow::OnDestroy() {
  // Without this check, destroying an older duplicate would clear a newer one's registration.
  if (instance.get() == this) instance.Reset();
}

void CameraFollow::FollowMe(const hr::Ref<hr::GameObject>& transform) {
  Follow = transform;
  IsFollow = true;
}

void CameraFollow::StopFollow() {
  IsFollow = false;
  Follow.Reset();
}

bool CameraFollow::isFollow(const hr::Ref<hr::GameObject>& transform) const {
  return Follow == transform;
}

void CameraFollow::Update() {
  if (!IsFollow) return;
  hr::GameObject* followed = Follow.get();
  if (!followed) {
    StopFollow();
    return;
  }
  transform().setPosition(followed->transform().position() + offset);
}
