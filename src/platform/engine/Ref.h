// SPDX-License-Identifier: MIT
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "platform/engine/Object.h"

namespace hr {

// A weak handle to an engine object. It never owns its target and reads empty once the
// target has been destroyed; an empty read is a normal outcome, never a crash.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* object) : id_(object ? object->id() : ObjectId{}) {}
  Ref(const T& object) : id_(object.id()) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : id_(other.id()) {}

  // For the engine's reference remapping only: the caller vouches that the id names a T.
  static Ref FromId(ObjectId id) {
    Ref ref;
    ref.id_ = id;
    return ref;
  }

  T* get() const {
    Object* object = Object::Resolve(id_);
    return object ? static_cast<T*>(object) : nullptr;
  }
  T* operator->() const {
    T* object = get();
    assert(object && "dereferencing an empty Ref");
    return object;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }

  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

 private:
  ObjectId id_;
};

}  // namespace hr
