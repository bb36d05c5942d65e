// SPDX-License-Identifier: MIT
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/engine/GameObject.h"

namespace hr {

glm::quat Transform::FromEuler(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(glm::quat q) {
  // Inverse of FromEuler (y * x * z): read the angles off the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    if (degrees[i] >= 360.0f - 1e-4f) degrees[i] = 0.0f;
  }
  return degrees;
}

glm::vec3 Transform::localEulerAngles() const {
  return ToEuler(localRotation_);
}
void Transform::setLocalEulerAngles(glm::vec3 degrees) {
  localRotation_ = FromEuler(degrees);
}

Transform* Transform::parent() const {
  GameObject* p = parent_.get();
  return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(glm::vec3 world) {
  const Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(glm::quat world) {
  const Transform* p = parent();
  localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const {
  return ToEuler(rotation());
}
void Transform::setEulerAngles(glm::vec3 degrees) {
  setRotation(FromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::Translate(glm::vec3 offset, Space space) {
  const glm::vec3 world = space == Space::World ? offset : rotation() * offset;
  setPosition(position() + world);
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
  const glm::quat turn = FromEuler(eulerDegrees);
  if (space == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * turn);
  } else {
    setRotation(turn * rotation());
  }
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent()) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const bool wasActive = owner_->activeInHierarchy();
  if (Transform* old = parent()) {
    auto& siblings = old->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), Ref<GameObject>(owner_)),
                   siblings.end());
  }
  parent_ = newParent ? Ref<GameObject>(&newParent->gameObject()) : Ref<GameObject>();
  if (newParent) newParent->children_.push_back(Ref<GameObject>(owner_));
  if (worldPositionStays) {
    setPosition(worldPosition);
    setRotation(worldRotation);
  }
  owner_->OnHierarchyActivityMaybeChanged(wasActive);
}

void Transform::SetAsLastSibling() {
  Transform* p = parent();
  if (!p) return;  // roots keep their creation order
  auto& siblings = p->children_;
  const Ref<GameObject> self(owner_);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  siblings.push_back(self);
}

Transform& Transform::GetChild(std::size_t index) const {
  return children_.at(index)->transform();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

}  // namespace hr
