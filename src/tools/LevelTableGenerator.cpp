// SPDX-License-Identifier: MIT
#include "tools/LevelTableGenerator.h"

#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "content/ContentFields.h"
#include "content/LevelTableJson.h"
#include "content/LevelTableLoader.h"
#include "content/SectionTemplates.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LevelRecipes.h"
#include "gameplay/SectionGround.h"

namespace {

using Error = LevelTableGenerator::Error;

// Turns a document of template names into a level table. ParsePools checks the JSON and copies the
// names, Generate resolves them to templates and lets LevelRecipes fill the table, and
// GenerateFile runs both, reads the result back through the game's loader and saves it. Mistakes
// travel up as exceptions until GenerateFile turns them into its returned line of text.
constexpr std::string_view kStartKey = "startPoint";
constexpr std::string_view kEndKey = "endPoint";

// Relies on FailAt not returning: get<std::string>() on a value that is no string would throw the
// JSON library's own error, without the entry's name.
std::string NameAt(const ContentFields& fields, const nlohmann::json& value,
                   const std::string& entry) {
  if (!value.is_string())
    fields.FailAt(entry, fmt::format("must be a template name, not {}", value.type_name()));
  std::string name = value.get<std::string>();
  if (name.empty()) fields.FailAt(entry, "must not be empty");
  return name;
}

// Turns a name that is not found into an Error with the file and entry, so the callers can use the
// returned piece without a null check.
hr::Ref<SectionGround> Resolve(const SectionTemplates& templates, const std::string& name,
                               std::string_view shownPath, const std::string& entry) {
  hr::Ref<SectionGround> piece = templates.Find(name);
  if (!piece)
    throw Error(fmt::format("{}: {}: no section template \"{}\"", shownPath, entry, name));
  return piece;
}

void WriteWhole(const std::filesystem::path& out, const std::string& bytes) {
  const std::string shown = out.generic_string();
  std::filesystem::path temporary = out;
  temporary += ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) throw Error(fmt::format("{}: cannot be written", shown));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed by hand so that a failure to flush the last buffered bytes shows in the stream's
    // state; the destructor would swallow it, and a cut-off file would be renamed into place.
    file.close();
    if (!file) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw Error(fmt::format("{}: cannot be written", shown));
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, out, error);
  if (error) {
    // A second error code, so that the removal cannot overwrite the rename's reason, which the
    // message below still needs.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw Error(fmt::format("{}: cannot be written: {}", shown, error.message()));
  }
}

}  // namespace

LevelTableGenerator::Pools LevelTableGenerator::ParsePools(const nlohmann::json& document,
                                                           std::string_view shownPath) {
  const ContentFields fields(document, std::string(shownPath), "");
  // The keys are spelled out one by one below, so a sixth pool would be refused as an unknown key;
  // this stops the build instead.
  static_assert(kPoolKeys.size() == 5, "the key list below names every pool");
  fields.OnlyKeys(
      {kStartKey, kEndKey, kPoolKeys[0], kPoolKeys[1], kPoolKeys[2], kPoolKeys[3], kPoolKeys[4]});
  Pools pools;
  pools.startPoint = NameAt(fields, fields.Value(kStartKey), std::string(kStartKey));
  pools.endPoint = NameAt(fields, fields.Value(kEndKey), std::string(kEndKey));
  // Keeps the order of the document: plains[p][i] is entry i of kPoolKeys[p], which Generate
  // relies on to name a bad entry. An empty array gives an empty pool.
  for (std::size_t p = 0; p < kPoolCount; ++p) {
    const nlohmann::json& list = fields.Value(kPoolKeys[p]);
    if (!list.is_array())
      fields.Fail(kPoolKeys[p],
                  fmt::format("must be an array of template names, not {}", list.type_name()));
    for (std::size_t i = 0; i < list.size(); ++i)
      pools.plains[p].push_back(NameAt(fields, list[i], fields.PathOf(kPoolKeys[p], i)));
  }
  return pools;
}

LevelTableGenerator::Pools LevelTableGenerator::ReadPools(const std::filesystem::path& file) {
  return ParsePools(ContentFields::ReadDocument(file), file.generic_string());
}

void LevelTableGenerator::Generate(const Pools& pools, const SectionTemplates& templates,
                                   const std::shared_ptr<LevelsConfig>& into,
                                   std::string_view shownPath) {
  // Every name is resolved before the rig exists, so a typo leaves nothing behind.
  const hr::Ref<SectionGround> start =
      Resolve(templates, pools.startPoint, shownPath, std::string(kStartKey));
  const hr::Ref<SectionGround> end =
      Resolve(templates, pools.endPoint, shownPath, std::string(kEndKey));
  // Filled in step with pools.plains, so the indexes still point into the document: an unknown
  // name at p = 1, i = 2 is reported as "Plain2[2]".
  std::array<std::vector<hr::Ref<SectionGround>>, kPoolCount> plains;
  for (std::size_t p = 0; p < kPoolCount; ++p)
    for (std::size_t i = 0; i < pools.plains[p].size(); ++i)
      plains[p].push_back(Resolve(templates, pools.plains[p][i], shownPath,
                                  fmt::format("{}[{}]", kPoolKeys[p], i)));

  LevelRecipes::Fill(into, {start, end, {plains[0], plains[1], plains[2], plains[3], plains[4]}});
}

std::string LevelTableGenerator::GenerateFile(const std::filesystem::path& poolsFile,
                                              const std::filesystem::path& out,
                                              const SectionTemplates& templates) {
  const std::string shown = poolsFile.generic_string();
  try {
    const Pools pools = ReadPools(poolsFile);
    auto table = std::make_shared<LevelsConfig>();
    Generate(pools, templates, table, shown);
    const std::string bytes = WriteLevelTable(*table);
    // Never save a table that the game would refuse to load.
    const auto loaded =
        LevelTableLoader(templates).Parse(nlohmann::json::parse(bytes), out.generic_string());
    // Returns before WriteWhole, so a table the loader refuses never reaches the disk.
    if (!loaded) return loaded.error();
    WriteWhole(out, bytes);
    return {};
  } catch (const Error& e) {
    // An Error names its own file, which may be the output rather than the pools file, so no
    // prefix is added here.
    return e.what();
  } catch (const std::exception& e) {
    // The generator's own errors name the pool and the level, not the file they came from.
    return fmt::format("{}: {}", shown, e.what());
  }
}
