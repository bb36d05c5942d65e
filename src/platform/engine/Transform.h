// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Ref.h"

namespace hr {

class GameObject;

enum class Space { World, Self };

// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
// Angles are in degrees; Euler angles apply z, then x, then y. Forward is local +z, up +y.
class Transform final {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local pose.
  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(glm::vec3 p) { localPosition_ = p; }
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(glm::quat q) { localRotation_ = glm::normalize(q); }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(glm::vec3 s) { localScale_ = s; }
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

  glm::mat4 localToWorldMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;

  // Hierarchy.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  // Last among its siblings: drawn over them and first to take a click (the UI's order).
  void SetAsLastSibling();
  std::size_t childCount() const { return children_.size(); }
  Transform& GetChild(std::size_t index) const;
  const std::vector<Ref<GameObject>>& children() const { return children_; }
  bool IsChildOf(const Transform& ancestor) const;

  static glm::quat FromEuler(glm::vec3 degrees);
  static glm::vec3 ToEuler(glm::quat rotation);

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_;  // the transform lives inside its owner
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Ref<GameObject> parent_;
  std::vector<Ref<GameObject>> children_;
};

}  // namespace hr
