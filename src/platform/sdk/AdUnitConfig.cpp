// SPDX-License-Identifier: MIT
#include "platform/sdk/AdUnitConfig.h"

#include <cstdlib>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/files/BoundedFile.h"
#include "platform/storage/Assets.h"

namespace hr {
namespace {

// Reads the ad unit ids and the optional frequency cap from a small JSON file and reports either a
// complete result or an error. Load picks the path and LoadFile does the work: a size-bounded
// read, a JSON parse, the ids through kFields, then the cap through ReadCap. The first problem
// ends the load through Failure, so a caller has to check ok() before using the ids.
constexpr std::size_t kMaxFileBytes = 64 * 1024;  // an ids file is a few lines

struct Field {
  const char* key;
  std::string AdUnitConfig::Ids::*member;
};

// LoadFile walks this table, so a row's key is both required in the file and the name quoted in
// its error.
constexpr Field kFields[] = {{"rewarded", &AdUnitConfig::Ids::rewarded},
                             {"interstitial", &AdUnitConfig::Ids::interstitial},
                             {"banner", &AdUnitConfig::Ids::banner}};

// Builds a fresh Loaded, so ids or cap values already read before the failure are dropped and the
// cap is back at its defaults.
AdUnitConfig::Loaded Failure(const std::filesystem::path& path, const std::string& why) {
  return {{}, {}, fmt::format("{}: {}", path.string(), why)};
}

struct CapField {
  const char* key;
  double AdUnitConfig::FrequencyCap::*member;
};

constexpr CapField kCapFields[] = {
    {"afterLastAdSeconds", &AdUnitConfig::FrequencyCap::afterLastAdSeconds},
    {"firstPlaySeconds", &AdUnitConfig::FrequencyCap::firstPlaySeconds}};

// The cap's fields, or why they are refused.
std::string ReadCap(const nlohmann::json& document, AdUnitConfig::FrequencyCap& cap) {
  const auto it = document.find("frequencyCap");
  if (it == document.end()) return {};
  if (!it->is_object()) return "\"frequencyCap\" must be an object";
  // A misspelt setting is refused here, whereas unknown keys at the top level of the document are
  // ignored.
  for (const auto& [key, value] : it->items()) {
    const CapField* field = nullptr;
    for (const CapField& known : kCapFields)
      if (key == known.key) field = &known;
    if (!field)
      return fmt::format(
          "\"frequencyCap.{}\" is not a setting (expected afterLastAdSeconds or "
          "firstPlaySeconds)",
          key);
    // A value that is not a number becomes -1 and so fails the range check below: "60" in quotes
    // is refused, 60 is taken, and so are 0 and 86400.
    const double seconds = value.is_number() ? value.get<double>() : -1.0;
    if (!(seconds >= 0.0 && seconds <= AdUnitConfig::FrequencyCap::kMaxSeconds))
      return fmt::format("\"frequencyCap.{}\" must be seconds from 0 to {}", key,
                         AdUnitConfig::FrequencyCap::kMaxSeconds);
    cap.*field->member = seconds;
  }
  return {};
}

}  // namespace

std::filesystem::path AdUnitConfig::Path() {
  // A variable that is set but empty counts as unset.
  if (const char* named = std::getenv(kPathVariable); named && *named) return named;
  return Assets::Root() / kResourcePath;
}

AdUnitConfig::Loaded AdUnitConfig::Load() {
  return LoadFile(Path());
}

AdUnitConfig::Loaded AdUnitConfig::LoadFile(const std::filesystem::path& path) {
  // Bounded as it is read: a path such as /dev/zero would otherwise read until memory runs out.
  const BoundedFile::Read file = BoundedFile::ReadAll(path, kMaxFileBytes);
  if (file.problem == BoundedFile::Problem::TooLarge)
    return Failure(path, fmt::format("larger than {} bytes", kMaxFileBytes));
  if (file.problem == BoundedFile::Problem::Missing ||
      file.problem == BoundedFile::Problem::Unreadable)
    return Failure(path, "cannot read the ad unit ids");
  if (!file.ok()) return Failure(path, file.Explain("a file of ad unit ids", kMaxFileBytes));
  // With exceptions turned off, malformed text yields a discarded value, which the next line
  // tests.
  const nlohmann::json document = nlohmann::json::parse(file.bytes, nullptr, false);
  if (document.is_discarded()) return Failure(path, "not a JSON document");
  if (!document.is_object()) return Failure(path, "expected an object of three ad unit ids");
  Loaded loaded;
  for (const Field& field : kFields) {
    const auto it = document.find(field.key);
    if (it == document.end() || !it->is_string() || it->get<std::string>().empty())
      return Failure(path, fmt::format("\"{}\" must be a non-empty string", field.key));
    loaded.ids.*field.member = it->get<std::string>();
  }
  if (std::string why = ReadCap(document, loaded.cap); !why.empty()) return Failure(path, why);
  return loaded;
}

}  // namespace hr
