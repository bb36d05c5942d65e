// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/engine/Ref.h"

namespace Tandel::Client::Game::Common::detail {

// The member-function-pointer type of a call signature on class T. It is empty for a
// non-class or const T, so that a pointer handed to a reference overload, or a non-const
// method offered with a const object, simply does not match.
template <class T, class Sig>
struct MemberOf {};
template <class T, class R, class... Args>
requires(std::is_class_v<T> && !std::is_const_v<T> &&
         !std::is_volatile_v<T>) struct MemberOf<T, R(Args...)> {
  using Method = R (T::*)(Args...);
  using ConstMethod = R (T::*)(Args...) const;
};

// One method of one object, type-erased down to a call signature. Objects of the engine
// (hr::Object) are held through a weak handle, so a call after the object was destroyed is
// skipped instead of reaching freed memory: the player's runner never unregisters, and a
// broadcast after its destruction must find nothing to call. Any other object is held by
// address and must outlive the binding.
template <class Sig>
class BoundMethod;

template <class R, class... Args>
class BoundMethod<R(Args...)> final {
 public:
  // What a call reports: whether the target was reached and, if it returns one, its value.
  using Result = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;

  BoundMethod() = default;

  template <class T, class M>
  static BoundMethod Bind(T* object, M method) {
    static_assert(sizeof(M) <= kMethodBytes, "member function pointer larger than expected");
    // A const and a non-const view of one object bind to the same target.
    using Class = std::remove_cv_t<T>;
    BoundMethod bound;
    if (object == nullptr || method == nullptr) return bound;
    bound.ops_ = &kOps<Class, M>;
    if constexpr (IsEngineObject<Class>) {
      bound.engineObject_ = hr::Ref<hr::Object>(object);
    } else {
      bound.object_ = const_cast<void*>(static_cast<const void*>(object));
    }
    std::memcpy(bound.method_.data(), &method, sizeof(M));
    return bound;
  }

  bool IsEmpty() const { return ops_ == nullptr; }

  // Calls the method unless the binding is empty or its engine object is gone.
  Result Call(Args... args) const {
    if (ops_ == nullptr) return Result{};
    return ops_->invoke(*this, std::forward<Args>(args)...);
  }

  // Same object and same method.
  friend bool operator==(const BoundMethod& a, const BoundMethod& b) {
    if (a.ops_ != b.ops_ || a.engineObject_ != b.engineObject_ || a.object_ != b.object_)
      return false;
    return a.ops_ == nullptr || a.ops_->sameMethod(a, b);
  }

 private:
  struct AnyClass;
  static constexpr std::size_t kMethodBytes = sizeof(void(AnyClass::*)());

  template <class T>
  static constexpr bool IsEngineObject = std::is_base_of_v<hr::Object, T>;

  struct Ops {
    Result (*invoke)(const BoundMethod&, std::add_rvalue_reference_t<Args>...);
    bool (*sameMethod)(const BoundMethod&, const BoundMethod&);
  };

  template <class M>
  M Method() const {
    M method;
    std::memcpy(&method, method_.data(), sizeof(M));
    return method;
  }

  template <class T>
  T* Target() const {
    if constexpr (IsEngineObject<T>) {
      return static_cast<T*>(engineObject_.get());
    } else {
      return static_cast<T*>(object_);
    }
  }

  template <class T, class M>
  static Result Invoke(const BoundMethod& self, std::add_rvalue_reference_t<Args>... args) {
    T* object = self.Target<T>();
    if (object == nullptr) return Result{};
    const M method = self.Method<M>();
    if constexpr (std::is_void_v<R>) {
      (object->*method)(std::forward<Args>(args)...);
      return true;
    } else {
      return Result{(object->*method)(std::forward<Args>(args)...)};
    }
  }

  template <class M>
  static bool SameMethod(const BoundMethod& a, const BoundMethod& b) {
    return a.Method<M>() == b.Method<M>();
  }

  template <class T, class M>
  static constexpr Ops kOps{&Invoke<T, M>, &SameMethod<M>};

  const Ops* ops_ = nullptr;
  hr::Ref<hr::Object> engineObject_;  // engine objects: reads empty once destroyed
  void* object_ = nullptr;            // anything else
  alignas(void*) std::array<unsigned char, kMethodBytes> method_{};
};

}  // namespace Tandel::Client::Game::Common::detail
