// SPDX-License-Identifier: MIT
#include "content/SectionReader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "content/ContentError.h"
#include "content/ContentFields.h"
#include "content/CutSceneReader.h"
#include "gameplay/SectionGround.h"

namespace {

// Turns template JSON into a checked SectionPlan or an error message, and lists the template files
// of a folder. Inside, a problem travels as a ContentError, so the first one ends the reading;
// Read and ReadFile catch it and return a failed result instead. ReadTemplate depends on its
// order: the piece's kind is read before the zones, which are checked against it, and the zones
// before the cut-scene, which is told how many finish lines they hold. Nothing is kept between
// calls.
std::optional<hr::MeshShape> ShapeFromName(std::string_view name) {
  if (name == "Box") return hr::MeshShape::Box;
  if (name == "Quad") return hr::MeshShape::Quad;
  if (name == "Sphere") return hr::MeshShape::Sphere;
  if (name == "Capsule") return hr::MeshShape::Capsule;
  if (name == "Cylinder") return hr::MeshShape::Cylinder;
  if (name == "CoinDisc") return hr::MeshShape::CoinDisc;
  return std::nullopt;
}

std::string SectionTypeNames() {
  std::string names;
  // Counts on the enumerators running from 0 to Stairs without a gap. A type added after Stairs
  // would be missing from the message unless this bound moves with it.
  for (int i = 0; i <= static_cast<int>(SectionType::Stairs); ++i)
    names += (i ? ", " : "") + std::string(SectionTypeName(static_cast<SectionType>(i)));
  return names;
}

// The mode a piece of this kind demands, exactly as the piece itself will answer it.
WalkType DemandedMode(SectionType kind) {
  // The probe belongs to no scene object and has only its Type set, so this works as long as
  // walkType needs nothing more.
  SectionGround probe;
  probe.Type = kind;
  return probe.walkType();
}

// The number of entries of an optional array, refused above `most`.
std::size_t CountOf(const ContentFields& doc, std::string_view key, std::size_t most,
                    std::string_view what) {
  // Checked before any entry is read, so an oversized array is refused without being walked. The
  // limit itself is allowed: with 16 as the most, 16 zones pass and 17 do not.
  const std::size_t count = doc.OptionalArray(key).size();
  if (count > most)
    doc.Fail(key, fmt::format("{} {} are more than the {} a template may have", count, what, most));
  return count;
}

std::vector<SectionShape> ReadShapes(const ContentFields& doc, std::string_view key) {
  std::vector<SectionShape> shapes;
  const std::size_t count = CountOf(doc, key, SectionReader::kMaxShapes, "shapes");
  for (std::size_t i = 0; i < count; ++i) {
    const ContentFields entry = doc.Element(key, i);
    // Shape, center and color may be left out, so a misspelt key would otherwise just give the
    // default; refusing unknown keys brings it to light.
    entry.OnlyKeys({"shape", "center", "size", "material", "color"});
    SectionShape shape;
    if (entry.Has("shape")) {
      const std::string name = entry.String("shape");
      const auto parsed = ShapeFromName(name);
      if (!parsed)
        entry.Fail(
            "shape",
            fmt::format("unknown shape \"{}\" (Box, Quad, Sphere, Capsule, Cylinder or CoinDisc)",
                        name));
      // Reached only with a value, since Fail leaves by throwing. Without a "shape" key the Box
      // default of SectionShape stands.
      shape.shape = *parsed;
    }
    shape.center = entry.OptionalPoint("center").value_or(glm::vec3(0.0f));
    shape.size = entry.Size("size");
    shape.material = entry.String("material");
    if (shape.material.empty()) entry.Fail("material", "must name a material");
    shape.color = entry.OptionalColor("color");
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

// The runner's new heading, normalised on arrival: a zero or vanishing direction would stop
// it for good on the stairs.
glm::vec3 ReadDirection(const ContentFields& entry) {
  const glm::vec3 direction = entry.Point("direction");
  if (direction == glm::vec3(0.0f)) entry.Fail("direction", "must not be zero");
  // Written as "not at least" rather than "less than" so that a length that is not a number is
  // refused too, as every ordered comparison with it is false. A direction of (0.0005, 0, 0) fails
  // here, while (0, 0, 1) passes.
  if (!(glm::length(direction) >= SectionReader::kMinDirectionLength))
    entry.Fail("direction",
               fmt::format("{} is too short to give a direction (at least {})",
                           ContentFields::Show(direction), SectionReader::kMinDirectionLength));
  // Returned with the length the file gave it; only the lower bound is enforced.
  return direction;
}

// The kind is read first because it settles which other keys are allowed: a "mode" on a
// StairChange is refused rather than ignored. The piece's own kind then limits which modes and
// finish lines may appear.
SectionZone ReadZone(const ContentFields& entry, SectionType pieceKind) {
  SectionZone zone;
  zone.name = entry.String("kind");
  if (zone.name == "ReadyZone" || zone.name == "LockZone") {
    zone.kind = zone.name == "ReadyZone" ? SectionZone::Kind::Ready : SectionZone::Kind::Lock;
    entry.OnlyKeys({"kind", "mode", "position", "center", "size"});
    const std::string modeName = entry.String("mode");
    const auto mode = WalkTypeFromName(modeName);
    if (!mode) entry.Fail("mode", fmt::format("unknown movement mode \"{}\"", modeName));
    const WalkType demanded = DemandedMode(pieceKind);
    // A zone naming another mode would ask for a button the level never offers.
    if (*mode != demanded)
      entry.Fail("mode", fmt::format("a {} piece demands {}, not {}", SectionTypeName(pieceKind),
                                     WalkTypeName(demanded), modeName));
    zone.mode = *mode;
  } else if (zone.name == "StairChange") {
    zone.kind = SectionZone::Kind::Stair;
    entry.OnlyKeys({"kind", "direction", "position", "center", "size"});
    zone.direction = ReadDirection(entry);
  } else if (zone.name == "FinalLine") {
    zone.kind = SectionZone::Kind::Finish;
    entry.OnlyKeys({"kind", "position", "center", "size"});
    // A finish line anywhere else ends the level as soon as the runner gets there.
    if (pieceKind != SectionType::FinalLine)
      entry.Fail("kind", fmt::format("only a FinalLine piece may hold a FinalLine zone, not a {} "
                                     "piece",
                                     SectionTypeName(pieceKind)));
  } else {
    entry.Fail("kind", fmt::format("unknown zone kind \"{}\" (ReadyZone, LockZone, StairChange "
                                   "or FinalLine)",
                                   zone.name));
  }
  // The fields shared by all kinds. Position and center fall back to the origin, but size has no
  // fallback.
  zone.position = entry.OptionalPoint("position").value_or(glm::vec3(0.0f));
  zone.center = entry.OptionalPoint("center").value_or(glm::vec3(0.0f));
  zone.size = entry.Size("size");
  return zone;
}

// Throws at the first problem, so a plan that is returned has passed every check.
SectionPlan ReadTemplate(const nlohmann::json& document, std::string_view expectedName,
                         std::string_view shownPath) {
  const ContentFields doc(document, std::string(shownPath), "");
  doc.OnlyKeys({"name", "kind", "id", "rotation", "end", "start", "background", "geometry", "zones",
                "coins", "cutscene"});
  SectionPlan plan;
  plan.name = doc.String("name");
  // The name becomes the root object's name, and so its key in SectionTemplates. Tying it to the
  // file name keeps two files of one folder from replacing each other there.
  if (plan.name != expectedName)
    doc.Fail("name",
             fmt::format("\"{}\" must equal the file name \"{}\"", plan.name, expectedName));
  const std::string kindName = doc.String("kind");
  const auto kind = SectionTypeFromName(kindName);
  if (!kind)
    doc.Fail("kind", fmt::format("unknown section kind \"{}\" ({})", kindName, SectionTypeNames()));
  // Must be set before the zones are read, as ReadZone checks each of them against it.
  plan.kind = *kind;
  plan.id = doc.Int("id");
  plan.rotation = doc.OptionalAngles("rotation").value_or(glm::vec3(0.0f));
  plan.end = doc.Point("end");
  plan.start = doc.OptionalPoint("start").value_or(glm::vec3(0.0f));
  plan.background = ReadShapes(doc, "background");
  plan.geometry = ReadShapes(doc, "geometry");
  const std::size_t zoneCount = CountOf(doc, "zones", SectionReader::kMaxZones, "zones");
  for (std::size_t i = 0; i < zoneCount; ++i)
    plan.zones.push_back(ReadZone(doc.Element("zones", i), plan.kind));
  const std::size_t coinCount = CountOf(doc, "coins", SectionReader::kMaxCoins, "coins");
  // Coins are bare points, not objects with keys, so each is converted straight from its array
  // element, with PathOf supplying the place for messages.
  const nlohmann::json& coins = doc.OptionalArray("coins");
  for (std::size_t i = 0; i < coinCount; ++i)
    plan.coins.push_back(doc.ToPoint(coins[i], doc.PathOf("coins", i)));
  // A count rather than the yes or no of HasFinishLine, so that the cut-scene reader can tell
  // none, one and several apart.
  const auto finishLines =
      std::count_if(plan.zones.begin(), plan.zones.end(),
                    [](const SectionZone& z) { return z.kind == SectionZone::Kind::Finish; });
  plan.cutscene = CutSceneReader::Read(doc, static_cast<std::size_t>(finishLines));
  return plan;
}

}  // namespace

ContentResult<SectionPlan> SectionReader::Read(const nlohmann::json& document,
                                               std::string_view expectedName,
                                               std::string_view shownPath) {
  // Only ContentError becomes a failed result; an exception of another type goes on to the caller.
  try {
    return ContentResult<SectionPlan>::Ok(ReadTemplate(document, expectedName, shownPath));
  } catch (const ContentError& e) {
    return ContentResult<SectionPlan>::Fail(e.what());
  }
}

ContentResult<SectionPlan> SectionReader::ReadFile(const std::filesystem::path& file) {
  nlohmann::json document;
  // Covers only the reading of the document, as Read does its own catching.
  try {
    document = ContentFields::ReadDocument(file);
  } catch (const ContentError& e) {
    return ContentResult<SectionPlan>::Fail(e.what());
  }
  // For "Sections/Bridge.json" the expected name is "Bridge", while messages show the whole path
  // with forward slashes.
  return Read(document, file.stem().string(), file.generic_string());
}

ContentResult<std::vector<std::filesystem::path>> SectionReader::ListFolder(
    const std::filesystem::path& folder) {
  using Listed = ContentResult<std::vector<std::filesystem::path>>;
  const std::string shown = folder.generic_string();
  std::error_code error;
  // With an error code this call returns false instead of throwing, so a missing folder, a plain
  // file and a path that cannot be examined all get this message.
  if (!std::filesystem::is_directory(folder, error))
    return Listed::Fail(fmt::format("{}: no section template folder here", shown));
  std::vector<std::filesystem::path> files;
  // If the folder cannot be opened, the iterator starts at its end and the loop does not run.
  // Subfolders are not entered, and the extension must match in case, so "A.JSON" is passed over.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path());
  // Tested before the empty check, or a folder that could not be opened would be reported as
  // holding no templates.
  if (error) return Listed::Fail(fmt::format("{}: cannot be listed: {}", shown, error.message()));
  // Directory order is the file system's whim; names keep the load order stable.
  std::sort(files.begin(), files.end());
  // Finding nothing is a failure, so a successful list has at least one file.
  if (files.empty())
    return Listed::Fail(fmt::format("{}: holds no section template (*.json)", shown));
  return Listed::Ok(std::move(files));
}
