// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Ref.h"

namespace hr {

class SceneObject;

enum class Space { World, Self };

// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
// Angles are in degrees; Euler angles apply z, then x, then y. Forward is local +z, up +y.
//
// The world pose is cached: a local change marks this transform's own world values and every
// descendant's stale, and a read recomputes only what is stale, with the same arithmetic as a
// walk up the parent chain would use, so a cached value equals a fresh one bit for bit.
class Transform final {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return *owner_; }

  // Local pose.
  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(glm::vec3 p);
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(glm::quat q) { AssignLocalRotation(glm::normalize(q)); }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(glm::vec3 s);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 degrees);

  // World pose.
  glm::vec3 position() const;
  void setPosition(glm::vec3 world);
  glm::quat rotation() const;
  void setRotation(glm::quat world);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(glm::vec3 degrees);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  void Translate(glm::vec3 offset, Space space = Space::Self);
  void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);

  const glm::mat4& localToWorldMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;

  // Hierarchy.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  // Last among its siblings: drawn over them and first to take a click (the UI's order).
  void SetAsLastSibling();
  std::size_t childCount() const { return children_.size(); }
  Transform& GetChild(std::size_t index) const;
  const std::vector<Ref<SceneObject>>& children() const { return children_; }
  bool IsChildOf(const Transform& ancestor) const;

  static glm::quat FromEuler(glm::vec3 degrees);
  static glm::vec3 ToEuler(glm::quat rotation);

  // Engine plumbing: while watched, a change that may move this transform's world position or
  // scale (its own or a parent's) is reported to the engine once until the position is read
  // again; see Engine::TakeMovedTransforms. Trigger physics keeps its volumes' boxes this way.
  void Watch() { ++watchers_; }
  void Unwatch() { --watchers_; }
  // Changes whenever the world matrix may have changed since it was last read, so that a
  // reader can keep what it made of the matrix until the number moves.
  std::uint32_t worldVersion() const { return worldVersion_; }

 private:
  friend class SceneObject;
  friend class Engine;

  // World values that a read may find stale.
  enum Stale : std::uint8_t {
    kMatrix = 1 << 0,
    kInverse = 1 << 1,
    kPosition = 1 << 2,
    kRotation = 1 << 3,
    kScale = 1 << 4,
    kInverseRotation = 1 << 5,
    kEverything = kMatrix | kInverse | kPosition | kRotation | kScale | kInverseRotation,
  };

  void AssignLocalRotation(glm::quat q);
  // This transform's own values in `stale` and everything beneath it went stale.
  void Changed(std::uint8_t stale);
  void MarkStale(std::uint8_t stale);
  void SpreadToChildren();
  // Links this transform under `parent` (or none), for the engine's own wiring; the caller
  // keeps the parent's child list.
  void Link(Transform* parent);
  const glm::mat4& inverseMatrix() const;
  glm::quat inverseRotation() const;

  SceneObject* owner_;  // the transform lives inside its owner
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // The parent, directly: the engine destroys a child with its parent and unlinks it when it
  // moves, so the link never outlives its target. The handle beside it is what debug builds
  // check the link against, and what reads as "has a parent" for the engine's root walks.
  Transform* parentLink_ = nullptr;
  Ref<SceneObject> parent_;
  std::vector<Ref<SceneObject>> children_;
  std::uint32_t watchers_ = 0;
  std::uint32_t worldVersion_ = 0;

  mutable std::uint8_t stale_ = kEverything;
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 inverse_{1.0f};
  mutable glm::vec3 worldPosition_{0.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::quat inverseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 lossyScale_{1.0f};
};

}  // namespace hr
