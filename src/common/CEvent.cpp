// SPDX-License-Identifier: MIT
#include "common/CEvent.h"

#include <utility>

namespace Tandel::Client::Game::Common {

// Keeps an event's parameters in a map keyed by name, one value per name. GetParam hands out a
// copy, so changing the result leaves the record untouched.
void CEvent::AddParam(std::string name, std::any value) {
  paramList.insert_or_assign(std::move(name), std::move(value));
}

std::any CEvent::GetParam(std::string_view name) const {
  const auto found = paramList.find(name);
  return found == paramList.end() ? std::any{} : found->second;
}

bool CEvent::HasParam(std::string_view name) const {
  return paramList.contains(name);
}

}  // namespace Tandel::Client::Game::Common
