// SPDX-License-Identifier: MIT
#include "platform/sdk/AdUnitConfig.h"

#include <cstdlib>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/files/BoundedFile.h"
#include "platform/storage/Assets.h"

namespace hr {
namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;  // an ids file is a few lines

struct Field {
  const char* key;
  std::string AdUnitConfig::Ids::*member;
};

constexpr Field kFields[] = {{"rewarded", &AdUnitConfig::Ids::rewarded},
                             {"interstitial", &AdUnitConfig::Ids::interstitial},
                             {"banner", &AdUnitConfig::Ids::banner}};

AdUnitConfig::Loaded Failure(const std::filesystem::path& path, const std::string& why) {
  return {{}, fmt::format("{}: {}", path.string(), why)};
}

}  // namespace

std::filesystem::path AdUnitConfig::Path() {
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
  return loaded;
}

}  // namespace hr
