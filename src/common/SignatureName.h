// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <typeinfo>

namespace Tandel::Client::Game::Common::detail {

// A listener type as a reader writes it: "Callback<int>", "Callback<AdsType>", "Callback" for
// the argument-less family, "CallbackReturnValue<int, bool>"; namespaces are dropped.
std::string ReadableTypeName(const std::type_info& type);

template <class L>
const std::string& SignatureName() {
  static const std::string name = ReadableTypeName(typeid(L));
  return name;
}

}  // namespace Tandel::Client::Game::Common::detail
