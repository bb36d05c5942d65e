// SPDX-License-Identifier: MIT
#include "content/CutSceneReader.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "content/ContentFields.h"

namespace {

// Reads a template's cut-scene into a plan of plain structs, checking it on the way. Read decides
// whether there is a scene at all, then opens a ContentFields over it and passes each array entry
// to ReadOrders, ReadActor or ReadVolume. Each helper rejects unknown keys before it reads values,
// and a failed check throws through ContentFields, so a caller never receives a half-filled plan.
constexpr std::string_view kKey = "cutscene";

// Serves both the runner's "main" list and each actor's "orders". A missing key counts as an empty
// list.
std::vector<CutSceneOrder> ReadOrders(const ContentFields& owner, std::string_view key) {
  std::vector<CutSceneOrder> orders;
  const std::size_t count = owner.OptionalArray(key).size();
  for (std::size_t i = 0; i < count; ++i) {
    const ContentFields entry = owner.Element(key, i);
    entry.OnlyKeys({"delay", "state", "move"});
    CutSceneOrder order;
    order.delay = entry.Float("delay");
    if (order.delay < 0.0f) entry.Fail("delay", "must not be negative");
    // Compares with the order stored just before: delays 0, 1.5, 1.5 pass, since equal ones are
    // allowed, while 0, 2, 1 fails at the third.
    if (!orders.empty() && order.delay < orders.back().delay)
      entry.Fail("delay", fmt::format("{} comes after {}: orders play in list order, so their "
                                      "delays must not fall",
                                      order.delay, orders.back().delay));
    order.state = entry.Has("state") ? entry.String("state") : std::string();
    order.move = entry.OptionalVec3("move").value_or(glm::vec3(0.0f));
    orders.push_back(std::move(order));
  }
  return orders;
}

CutSceneActor ReadActor(const ContentFields& entry, const std::vector<CutSceneActor>& earlier) {
  entry.OnlyKeys({"name", "position", "rotation", "material", "color", "speed", "orders"});
  CutSceneActor actor;
  actor.name = entry.String("name");
  if (actor.name.empty()) entry.Fail("name", "must name the actor");
  // Compares exactly, so names that differ only in case count as different.
  const bool taken = std::any_of(earlier.begin(), earlier.end(),
                                 [&](const CutSceneActor& a) { return a.name == actor.name; });
  if (taken) entry.Fail("name", fmt::format("\"{}\" is already an actor's name", actor.name));
  actor.position = entry.OptionalVec3("position").value_or(glm::vec3(0.0f));
  actor.rotation = entry.OptionalVec3("rotation").value_or(glm::vec3(0.0f));
  actor.material =
      entry.Has("material") ? entry.String("material") : CutSceneReader::kDefaultMaterial;
  // Catches an explicit empty string; a missing key has already received the default.
  if (actor.material.empty()) entry.Fail("material", "must name a material");
  actor.color = entry.OptionalColor("color");
  actor.speed = entry.OptionalFloat("speed").value_or(CutSceneReader::kDefaultSpeed);
  if (!(actor.speed > 0.0f)) entry.Fail("speed", "must be above zero");
  actor.orders = ReadOrders(entry, "orders");
  return actor;
}

CutSceneVolume ReadVolume(const ContentFields& entry) {
  entry.OnlyKeys({"position", "center", "size"});
  CutSceneVolume volume;
  volume.position = entry.OptionalVec3("position").value_or(glm::vec3(0.0f));
  volume.center = entry.OptionalVec3("center").value_or(glm::vec3(0.0f));
  // The only field a volume must give: position and center fall back to zero.
  volume.size = entry.Size("size");
  return volume;
}

}  // namespace

std::optional<CutScenePlan> CutSceneReader::Read(const ContentFields& doc,
                                                 std::size_t finishLines) {
  if (!doc.Has(kKey)) return std::nullopt;
  const nlohmann::json& value = doc.Value(kKey);
  // Tested before the finish-line count, so a template with [] and no FinalLine zone is accepted
  // as having no scene.
  if (value.is_array() && value.empty()) return std::nullopt;
  if (!value.is_object())
    doc.Fail(kKey, fmt::format("must be an object (or [] for none), not {}", value.type_name()));
  if (finishLines != 1)
    doc.Fail(kKey,
             fmt::format("needs exactly one FinalLine zone to start it, not {}", finishLines));
  // Built with the "cutscene" path as its entry, so messages from inside the scene start with that
  // key.
  const ContentFields scene(value, doc.file(), doc.PathOf(kKey));
  scene.OnlyKeys({"main", "actors", "end"});
  CutScenePlan plan;
  plan.main = ReadOrders(scene, "main");
  const std::size_t actors = scene.OptionalArray("actors").size();
  // ReadActor finishes before push_back adds its result, so the list it searches for a taken name
  // holds just the actors before this one.
  for (std::size_t i = 0; i < actors; ++i)
    plan.actors.push_back(ReadActor(scene.Element("actors", i), plan.actors));
  const std::size_t ends = scene.OptionalArray("end").size();
  for (std::size_t i = 0; i < ends; ++i) plan.ends.push_back(ReadVolume(scene.Element("end", i)));
  return plan;
}
