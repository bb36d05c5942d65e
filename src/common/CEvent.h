// SPDX-License-Identifier: MIT
#pragma once

#include <any>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "common/EGameEvent.h"

namespace Tandel::Client::Game::Common {

// An event record with named parameters of any type, sent through EventCenter::SendEvent as
// the single argument of a broadcast; its listeners are Callback<CEvent&> and all see the
// same record.
class CEvent final {
 public:
  using ParamList = std::map<std::string, std::any, std::less<>>;

  CEvent() = default;
  explicit CEvent(EGameEvent id) : eventId(id) {}

  EGameEvent GetEventId() const { return eventId; }

  // Replaces a value already stored under the name.
  void AddParam(std::string name, std::any value);
  // The stored value, or an empty std::any (no value) when the name is absent.
  std::any GetParam(std::string_view name) const;
  bool HasParam(std::string_view name) const;
  std::size_t GetParamCount() const { return paramList.size(); }
  // The map itself, not a copy.
  ParamList& GetParamList() { return paramList; }
  const ParamList& GetParamList() const { return paramList; }

 private:
  EGameEvent eventId{};
  ParamList paramList;
};

}  // namespace Tandel::Client::Game::Common
