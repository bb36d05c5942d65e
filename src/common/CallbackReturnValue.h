// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "common/BoundMethod.h"

namespace Tandel::Client::Game::Common::detail {

// Splits <ArgType0, ..., ArgTypeN, OutType> into the call signature OutType(ArgType0, ...).
template <class Types, class Indices>
struct LeadingArguments;
template <class... Ts, std::size_t... I>
struct LeadingArguments<std::tuple<Ts...>, std::index_sequence<I...>> {
  using OutType = std::tuple_element_t<sizeof...(Ts) - 1, std::tuple<Ts...>>;
  using Signature = OutType(std::tuple_element_t<I, std::tuple<Ts...>>...);
};
template <class... Ts>
using ReturnSignature =
    LeadingArguments<std::tuple<Ts...>, std::make_index_sequence<sizeof...(Ts) - 1>>;

}  // namespace Tandel::Client::Game::Common::detail

// A value-returning listener: one method of one object taking ArgType0 to ArgType5 (none to
// six, listed first) and returning OutType (listed last), so CallbackReturnValue<int, bool>
// wraps `bool Method(int)`. Equality and emptiness work as for Callback.
template <class... Ts>
class CallbackReturnValue final {
  static_assert(sizeof...(Ts) >= 1, "CallbackReturnValue needs at least its OutType");
  static_assert(sizeof...(Ts) <= 7, "a CallbackReturnValue takes at most six arguments");
  using Split = Tandel::Client::Game::Common::detail::ReturnSignature<Ts...>;
  using Bound = Tandel::Client::Game::Common::detail::BoundMethod<typename Split::Signature>;
  template <class T>
  using Members = Tandel::Client::Game::Common::detail::MemberOf<T, typename Split::Signature>;

 public:
  using OutType = typename Split::OutType;
  static_assert(!std::is_void_v<OutType>, "a listener without a result is a Callback");
  static constexpr std::size_t kArgumentCount = sizeof...(Ts) - 1;

  CallbackReturnValue() = default;

  template <class T>
  CallbackReturnValue(T& object, typename Members<T>::Method method)
      : bound_(Bound::Bind(&object, method)) {}
  template <class T>
  CallbackReturnValue(const T& object, typename Members<T>::ConstMethod method)
      : bound_(Bound::Bind(&object, method)) {}
  // A null object gives an empty listener.
  template <class T>
  CallbackReturnValue(T* object, typename Members<T>::Method method)
      : bound_(Bound::Bind(object, method)) {}
  template <class T>
  CallbackReturnValue(const T* object, typename Members<T>::ConstMethod method)
      : bound_(Bound::Bind(object, method)) {}

  // The method's value, or no value when the listener is empty or its engine object is gone.
  template <class... A>
  std::optional<OutType> TryCall(A&&... args) const {
    return bound_.Call(std::forward<A>(args)...);
  }

  // The method's value, or a default OutType when the call was skipped.
  template <class... A>
  OutType operator()(A&&... args) const {
    std::optional<OutType> value = TryCall(std::forward<A>(args)...);
    return value ? std::move(*value) : OutType{};
  }

  explicit operator bool() const { return !bound_.IsEmpty(); }

  friend bool operator==(const CallbackReturnValue&, const CallbackReturnValue&) = default;

 private:
  Bound bound_;
};
