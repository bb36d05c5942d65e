// SPDX-License-Identifier: MIT
#include "tools/LevelTableGenerator.h"

#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "gameplay/GameController.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/SectionGround.h"
#include "platform/engine/Engine.h"

namespace {

using Error = LevelTableGenerator::Error;

constexpr std::string_view kStartKey = "startPoint";
constexpr std::string_view kEndKey = "endPoint";
constexpr std::string_view kHolderName = "LevelTableGenerator";

std::string NameAt(const nlohmann::json& value, std::string_view shownPath,
                   const std::string& entry) {
  if (!value.is_string())
    throw Error(fmt::format("{}: {}: must be a template name, not {}", shownPath, entry,
                            value.type_name()));
  std::string name = value.get<std::string>();
  if (name.empty()) throw Error(fmt::format("{}: {}: must not be empty", shownPath, entry));
  return name;
}

const nlohmann::json& Required(const nlohmann::json& document, std::string_view shownPath,
                               std::string_view key) {
  const auto it = document.find(key);
  if (it == document.end()) throw Error(fmt::format("{}: {}: missing", shownPath, key));
  return *it;
}

hr::Ref<SectionGround> Resolve(const LevelTableGenerator::Content& content, const std::string& name,
                               std::string_view shownPath, const std::string& entry) {
  hr::Ref<SectionGround> piece = content.find(name);
  if (!piece)
    throw Error(fmt::format("{}: {}: no section template \"{}\"", shownPath, entry, name));
  return piece;
}

// The rig exists only while the generator runs; it must not outlive an exception either.
class RigHolder final {
 public:
  explicit RigHolder(hr::Engine& engine)
      : engine_(engine), object_(engine.CreateGameObject(std::string(kHolderName))) {
    object_.SetActive(false);  // before the component: its creation hook must never run
    rig_ = &object_.AddComponent<GameController>();
  }
  ~RigHolder() { engine_.DestroyImmediate(object_); }
  RigHolder(const RigHolder&) = delete;
  RigHolder& operator=(const RigHolder&) = delete;

  GameController& rig() { return *rig_; }

 private:
  hr::Engine& engine_;
  hr::GameObject& object_;
  GameController* rig_ = nullptr;
};

void WriteWhole(const std::filesystem::path& out, const std::string& bytes) {
  const std::string shown = out.generic_string();
  std::filesystem::path temporary = out;
  temporary += ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) throw Error(fmt::format("{}: cannot be written", shown));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw Error(fmt::format("{}: cannot be written: {}", shown, error.message()));
  }
}

}  // namespace

LevelTableGenerator::Pools LevelTableGenerator::ParsePools(const nlohmann::json& document,
                                                           std::string_view shownPath) {
  if (!document.is_object())
    throw Error(
        fmt::format("{}: must hold a JSON object, not {}", shownPath, document.type_name()));
  for (const auto& [key, value] : document.items()) {
    bool known = key == kStartKey || key == kEndKey;
    for (std::string_view pool : kPoolKeys) known = known || key == pool;
    if (!known) throw Error(fmt::format("{}: {}: unknown key", shownPath, key));
  }
  Pools pools;
  pools.startPoint =
      NameAt(Required(document, shownPath, kStartKey), shownPath, std::string(kStartKey));
  pools.endPoint = NameAt(Required(document, shownPath, kEndKey), shownPath, std::string(kEndKey));
  for (std::size_t p = 0; p < kPoolCount; ++p) {
    const nlohmann::json& list = Required(document, shownPath, kPoolKeys[p]);
    if (!list.is_array())
      throw Error(fmt::format("{}: {}: must be an array of template names, not {}", shownPath,
                              kPoolKeys[p], list.type_name()));
    for (std::size_t i = 0; i < list.size(); ++i)
      pools.plains[p].push_back(NameAt(list[i], shownPath, fmt::format("{}[{}]", kPoolKeys[p], i)));
  }
  return pools;
}

LevelTableGenerator::Pools LevelTableGenerator::ReadPools(const std::filesystem::path& file) {
  const std::string shown = file.generic_string();
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    throw Error(fmt::format("{}: file not found", shown));
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Error(fmt::format("{}: cannot be read", shown));
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/true,
                                     /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    // The author wants the line and column, not the library's error id.
    std::string_view what = e.what();
    if (const auto close = what.find("] "); what.starts_with('[') && close != what.npos)
      what.remove_prefix(close + 2);
    throw Error(fmt::format("{}: not valid JSON: {}", shown, what));
  }
  return ParsePools(document, shown);
}

void LevelTableGenerator::Generate(hr::Engine& engine, const Pools& pools, const Content& content,
                                   const std::shared_ptr<LevelsConfig>& into,
                                   std::string_view shownPath) {
  // Every name is resolved before the rig exists, so a typo leaves nothing behind.
  const hr::Ref<SectionGround> start =
      Resolve(content, pools.startPoint, shownPath, std::string(kStartKey));
  const hr::Ref<SectionGround> end =
      Resolve(content, pools.endPoint, shownPath, std::string(kEndKey));
  std::array<std::vector<hr::Ref<SectionGround>>, kPoolCount> plains;
  for (std::size_t p = 0; p < kPoolCount; ++p)
    for (std::size_t i = 0; i < pools.plains[p].size(); ++i)
      plains[p].push_back(
          Resolve(content, pools.plains[p][i], shownPath, fmt::format("{}[{}]", kPoolKeys[p], i)));

  RigHolder holder(engine);
  GameController& rig = holder.rig();
  rig.levelsConfig = into;
  rig.startPoint = start;
  rig.endPoint = end;
  rig.Plain1 = std::move(plains[0]);
  rig.Plain2 = std::move(plains[1]);
  rig.Plain3 = std::move(plains[2]);
  rig.Plain4 = std::move(plains[3]);
  rig.Plain5 = std::move(plains[4]);
  rig.LevelInit();
}

std::string LevelTableGenerator::GenerateFile(hr::Engine& engine,
                                              const std::filesystem::path& poolsFile,
                                              const std::filesystem::path& out,
                                              const Content& content) {
  const std::string shown = poolsFile.generic_string();
  try {
    const Pools pools = ReadPools(poolsFile);
    auto table = std::make_shared<LevelsConfig>();
    Generate(engine, pools, content, table, shown);
    const std::string bytes = content.write(*table);
    if (content.check)
      if (std::string refused = content.check(bytes); !refused.empty()) return refused;
    WriteWhole(out, bytes);
    return {};
  } catch (const Error& e) {
    return e.what();
  } catch (const std::exception& e) {
    // The generator's own errors name the pool and the level, not the file they came from.
    return fmt::format("{}: {}", shown, e.what());
  }
}
