// SPDX-License-Identifier: MIT
#include "content/LevelTableJson.h"

#include <cmath>

#include <fmt/format.h>

#include "gameplay/LevelConfig.h"
#include "gameplay/SectionGround.h"
#include "platform/compat/FromChars.h"
#include "platform/engine/SceneObject.h"

namespace {

// fmt's "{}" of a float is its shortest round-trip text; that text read back as a double is
// the number that nlohmann then writes out in the same shortest form. from_chars, unlike
// stod, does not care about the process's locale.
template <class Json>
Json FloatValue(float value) {
  if (!std::isfinite(value)) return nullptr;
  const std::string text = fmt::format("{}", value);
  double number = 0.0;
  hr::compat::from_chars(text.data(), text.data() + text.size(), number);
  return Json(number);
}

template <class Json>
Json NameOf(const hr::Ref<SectionGround>& piece) {
  if (const SectionGround* p = piece.get()) return Json(p->sceneObject().name());
  return nullptr;
}

template <class Json>
Json TableJson(const LevelsConfig& table) {
  Json configs = Json::array();
  for (const LevelConfig& recipe : table.Configs) {
    Json pool = Json::array();
    for (const auto& piece : recipe.CanUsePrefabs) pool.push_back(NameOf<Json>(piece));
    Json entry = Json::object();
    entry["StartPoint"] = NameOf<Json>(recipe.StartPoint);
    entry["CanUsePrefabs"] = std::move(pool);
    entry["EndPoint"] = NameOf<Json>(recipe.EndPoint);
    entry["Length"] = recipe.Length;
    entry["AIReactionRate"] = FloatValue<Json>(recipe.AIReactionRate);
    entry["AIReactionTime"] = FloatValue<Json>(recipe.AIReactionTime);
    configs.push_back(std::move(entry));
  }
  Json document = Json::object();
  document["Configs"] = std::move(configs);
  return document;
}

}  // namespace

nlohmann::json ToJson(const LevelsConfig& table) {
  return TableJson<nlohmann::json>(table);
}

std::string WriteLevelTable(const LevelsConfig& table) {
  // Ordered, so that the file reads like the recipe's declaration.
  return TableJson<nlohmann::ordered_json>(table).dump(2) + "\n";
}
