// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "common/BoundMethod.h"

// A listener of the event center: one method of one object, taking the arguments T, U, V, X,
// Y, Z (none to six) and returning nothing. Two listeners are equal when they call the same
// method on the same object, which is how a component removes what it added.
//
//   EventCenter::AddListener(EGameEvent::eGameEvent_UnlockNewItem,
//                            Callback<int>(*this, &OrnamentUIItem::UnlockNewItem));
//
// A default-constructed listener is empty (null): calling it does nothing.
template <class... Args>
class Callback final {
  static_assert(sizeof...(Args) <= 6, "a Callback takes at most six arguments");
  using Bound = Tandel::Client::Game::Common::detail::BoundMethod<void(Args...)>;
  template <class T>
  using Members = Tandel::Client::Game::Common::detail::MemberOf<T, void(Args...)>;

 public:
  static constexpr std::size_t kArgumentCount = sizeof...(Args);

  Callback() = default;

  template <class T>
  Callback(T& object, typename Members<T>::Method method) : bound_(Bound::Bind(&object, method)) {}
  template <class T>
  Callback(const T& object, typename Members<T>::ConstMethod method)
      : bound_(Bound::Bind(&object, method)) {}
  // A null object gives an empty listener.
  template <class T>
  Callback(T* object, typename Members<T>::Method method) : bound_(Bound::Bind(object, method)) {}
  template <class T>
  Callback(const T* object, typename Members<T>::ConstMethod method)
      : bound_(Bound::Bind(object, method)) {}

  // Skips the call silently once an engine object behind the listener has been destroyed.
  void operator()(Args... args) const { bound_.Call(std::forward<Args>(args)...); }

  explicit operator bool() const { return !bound_.IsEmpty(); }

  friend bool operator==(const Callback&, const Callback&) = default;

 private:
  Bound bound_;
};
