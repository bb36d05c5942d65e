// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace hr {

// A JSON document from the resources; `path` is the resource path it was loaded from.
struct JsonAsset final {
  std::string path;
  nlohmann::json document;
};

}  // namespace hr
