// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <nlohmann/json.hpp>

struct LevelsConfig;

// The level table as resources/Levels/LevelsConfig.json holds it: {"Configs": [recipe, ...]},
// each recipe naming its templates by object name. A float is stored as the shortest decimal
// that reads back to the same single-precision value (0.49f is written 0.49), as a JSON number.
// An empty template reference is written as null, which the loader refuses; a non-finite
// float likewise becomes null.
nlohmann::json ToJson(const LevelsConfig& table);

// The file's bytes: 2-space indentation, the recipe's fields in declaration order and a final
// newline. The same table always gives the same bytes.
std::string WriteLevelTable(const LevelsConfig& table);
