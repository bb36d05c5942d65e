// SPDX-License-Identifier: MIT
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace hr {
namespace {

// Bit for bit: a write of the same value must not mark anything stale, and -0 is not 0 to
// the arithmetic downstream.
template <class T>
bool SameBits(const T& a, const T& b) {
  // Comparing bytes also makes a NaN equal to itself, which == would not.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

constexpr std::uint8_t kMovesBox = 1 << 2 | 1 << 4;  // position or scale

}  // namespace

// The product applies its rightmost factor first: a turn about z, then x, then y. ToEuler reads
// the angles back on the same assumption, so the order must change in both or in neither.
glm::quat Transform::FromEuler(glm::vec3 degrees) {
  // Coins turn by the same step every frame; the last answer is kept for the next question.
  thread_local glm::vec3 lastDegrees{0.0f};
  // Zero angles pair with the identity, so the cache answers correctly even before its first miss.
  thread_local glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  if (SameBits(degrees, lastDegrees)) return lastRotation;
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  lastRotation = glm::normalize(qy * qx * qz);
  lastDegrees = degrees;
  return lastRotation;
}

glm::vec3 Transform::ToEuler(glm::quat q) {
  // Inverse of FromEuler (y * x * z): read the angles off the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding can push the matrix entry slightly past 1, where asin would return NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x at 90 or -90 degrees, y and z turn about the same axis and cannot be told apart, so z
    // is set to 0 and y takes the whole turn: (90, 50, 20) reads back as (90, 30, 0), the same
    // rotation.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Angles end up from 0 up to 360: -30 becomes 330. A tiny negative such as -0.00001 would land
    // at about 360, so the next line folds it to 0.
    if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    if (degrees[i] >= 360.0f - 1e-4f) degrees[i] = 0.0f;
  }
  return degrees;
}

void Transform::setLocalPosition(glm::vec3 p) {
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  // The flags cover only this transform's own caches, and its rotation and scale do not depend on
  // position. Changed marks the children stale in full.
  Changed(kMatrix | kInverse | kPosition);
}

void Transform::AssignLocalRotation(glm::quat q) {
  if (SameBits(q, localRotation_)) return;
  localRotation_ = q;
  Changed(kMatrix | kInverse | kRotation | kInverseRotation);
}

void Transform::setLocalScale(glm::vec3 s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  Changed(kMatrix | kInverse | kScale);
}

glm::vec3 Transform::localEulerAngles() const {
  return ToEuler(localRotation_);
}
void Transform::setLocalEulerAngles(glm::vec3 degrees) {
  AssignLocalRotation(FromEuler(degrees));
}

Transform* Transform::parent() const {
  assert(parent_.get() == (parentLink_ ? &parentLink_->sceneObject() : nullptr) &&
         "a transform's parent link outlived its parent");
  return parentLink_;
}

void Transform::Changed(std::uint8_t stale) {
  MarkStale(stale);
  SpreadToChildren();
}

void Transform::MarkStale(std::uint8_t stale) {
  // Only bits that were not yet stale count, so two moves with no matrix read between them raise
  // worldVersion_ once.
  const std::uint8_t fresh = stale & ~stale_;
  stale_ |= stale;
  if (fresh & kMatrix) ++worldVersion_;
  if ((fresh & kMovesBox) != 0 && watchers_ > 0) owner_->engine().NoteMoved(*owner_);
}

// A child already stale through and through has stale children too (a child can only be
// read fresh after its parent), so the walk stops there.
void Transform::SpreadToChildren() {
  for (const Ref<SceneObject>& ref : children_) {
    SceneObject* child = ref.get();
    if (!child || child->transform_.stale_ == kEverything) continue;
    child->transform_.MarkStale(kEverything);
    child->transform_.SpreadToChildren();
  }
}

// Sets only the child's side of the link; the caller keeps the children_ lists of the old and new
// parent in step.
void Transform::Link(Transform* parent) {
  parentLink_ = parent;
  parent_ = parent ? Ref<SceneObject>(&parent->sceneObject()) : Ref<SceneObject>();
  Changed(kEverything);
}

// Rebuilds on demand, scaling first, then rotating, then translating. A read also freshens the
// matrix of every ancestor, which is what lets SpreadToChildren stop at a child that is wholly
// stale.
const glm::mat4& Transform::localToWorldMatrix() const {
  if (stale_ & kMatrix) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                            glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = parent();
    world_ = p ? p->localToWorldMatrix() * local : local;
    stale_ &= ~kMatrix;
  }
  return world_;
}

const glm::mat4& Transform::inverseMatrix() const {
  if (stale_ & kInverse) {
    inverse_ = glm::inverse(localToWorldMatrix());
    stale_ &= ~kInverse;
  }
  return inverse_;
}

// Has its own cache beside the matrix, so a root answers without building one and a child needs
// only its parent's.
glm::vec3 Transform::position() const {
  if (stale_ & kPosition) {
    const Transform* p = parent();
    worldPosition_ = p ? p->TransformPoint(localPosition_) : localPosition_;
    stale_ &= ~kPosition;
  }
  return worldPosition_;
}

void Transform::setPosition(glm::vec3 world) {
  const Transform* p = parent();
  setLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

// Combines rotations alone, so no scale along the chain can distort the result.
glm::quat Transform::rotation() const {
  if (stale_ & kRotation) {
    const Transform* p = parent();
    worldRotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
    stale_ &= ~kRotation;
  }
  return worldRotation_;
}

void Transform::setRotation(glm::quat world) {
  const Transform* p = parent();
  // Normalizing keeps rounding errors from building up when a rotation is read, turned and written
  // back frame after frame.
  AssignLocalRotation(glm::normalize(p ? p->inverseRotation() * world : world));
}

glm::quat Transform::inverseRotation() const {
  if (stale_ & kInverseRotation) {
    inverseRotation_ = glm::inverse(rotation());
    stale_ &= ~kInverseRotation;
  }
  return inverseRotation_;
}

glm::vec3 Transform::eulerAngles() const {
  return ToEuler(rotation());
}
void Transform::setEulerAngles(glm::vec3 degrees) {
  setRotation(FromEuler(degrees));
}

// Multiplies the scales axis by axis and ignores rotation between levels. Under a parent scaled
// (2, 1, 1), a child of scale 1 turned 90 degrees about z still reports 2 on x, though its x axis
// now lies along the parent's unscaled y.
glm::vec3 Transform::lossyScale() const {
  if (stale_ & kScale) {
    const Transform* p = parent();
    lossyScale_ = p ? p->lossyScale() * localScale_ : localScale_;
    stale_ &= ~kScale;
  }
  return lossyScale_;
}

void Transform::Translate(glm::vec3 offset, Space space) {
  // A Self offset is turned by the rotation but not scaled, so its length stays in world units.
  const glm::vec3 world = space == Space::World ? offset : rotation() * offset;
  setPosition(position() + world);
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
  const glm::quat turn = FromEuler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the World branch multiplies on
    // the left to turn about the world's.
    AssignLocalRotation(glm::normalize(localRotation_ * turn));
  } else {
    setRotation(turn * rotation());
  }
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(inverseMatrix() * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent()) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  // Read before Link, since afterwards both would be worked out against the new parent.
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const bool wasActive = owner_->isShown();
  if (Transform* old = parent()) {
    auto& siblings = old->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), Ref<SceneObject>(owner_)),
                   siblings.end());
  }
  Link(newParent);
  if (newParent) newParent->children_.push_back(Ref<SceneObject>(owner_));
  // Restores place and rotation but not size: the local scale is kept, so moving from the root to
  // a parent of scale 2 doubles the object. At world x 5, under an unturned, unscaled parent at x
  // 3, it gets local x 2.
  if (worldPositionStays) {
    setPosition(worldPosition);
    setRotation(worldRotation);
  }
  // Comes last so that whatever wakes here finds the object linked and in its final place.
  owner_->RefreshActivity();
  owner_->OnHierarchyActivityMaybeChanged(wasActive);
}

void Transform::SetAsLastSibling() {
  Transform* p = parent();
  if (!p) return;  // roots keep their creation order
  auto& siblings = p->children_;
  const Ref<SceneObject> self(owner_);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  // Child order is also search order: FindChild and FindInChildren now reach this object after its
  // siblings.
  siblings.push_back(self);
}

Transform& Transform::GetChild(std::size_t index) const {
  // An index past the end throws std::out_of_range.
  return children_.at(index)->transform();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself, and ancestors at any
  // depth match.
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

}  // namespace hr
