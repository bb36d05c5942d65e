// SPDX-License-Identifier: MIT
#include "gameplay/CameraFollow.h"

// Places this object at the followed object's position plus the offset on each frame, leaving its
// own rotation alone. FollowMe and StopFollow set the target and the flag together, and OnFrame
// acts on both.
void CameraFollow::OnCreate() {
  instance = hr::Ref<CameraFollow>(this);
}

void CameraFollow::OnDestroyed() {
  // Another instance may have registered since; its entry must survive this one's end.
  if (instance.get() == this) instance.Reset();
}

void CameraFollow::FollowMe(const hr::Ref<hr::SceneObject>& transform) {
  Follow = transform;
  IsFollow = true;
}

void CameraFollow::StopFollow() {
  IsFollow = false;
  Follow.Reset();
}

bool CameraFollow::isFollow(const hr::Ref<hr::SceneObject>& transform) const {
  return Follow == transform;
}

void CameraFollow::OnFrame() {
  if (!IsFollow) return;
  hr::SceneObject* followed = Follow.get();
  // A target that is gone ends the follow until the next FollowMe.
  if (!followed) {
    StopFollow();
    return;
  }
  transform().setPosition(followed->transform().position() + offset);
}
