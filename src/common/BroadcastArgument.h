// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "common/AdsType.h"
#include "common/CEvent.h"
#include "common/EGameEvent.h"
#include "common/SignatureName.h"

namespace Tandel::Client::Game::Common {

// A broadcast argument as an observer of the event center reads it: booleans and numbers as
// written, the game's enumerations by their names, an event record by its id and the count
// of its parameters, anything else by its type.
template <class T>
std::string BroadcastArgumentText(const T& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<V, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_same_v<V, AdsType>) {
    return AdsTypeName(value);
  } else if constexpr (std::is_same_v<V, EGameEvent>) {
    return EGameEventName(value);
  } else if constexpr (std::is_arithmetic_v<V>) {
    return fmt::format("{}", value);
  } else if constexpr (std::is_enum_v<V>) {
    return std::to_string(static_cast<std::underlying_type_t<V>>(value));
  } else if constexpr (std::is_same_v<V, CEvent>) {
    return "CEvent(" + EGameEventName(value.GetEventId()) + ", " +
           std::to_string(value.GetParamCount()) + " params)";
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    return std::string(std::string_view(value));
  } else {
    return detail::ReadableTypeName(typeid(V));
  }
}

}  // namespace Tandel::Client::Game::Common
