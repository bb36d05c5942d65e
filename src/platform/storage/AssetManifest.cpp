// SPDX-License-Identifier: MIT
#include "platform/storage/AssetManifest.h"

#include <fmt/format.h>

#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include "platform/storage/Assets.h"

namespace hr {

namespace {

namespace fs = std::filesystem;

using Key = std::pair<std::string, AssetManifest::Kind>;

// Keeps one process-wide set of the assets that code says it will load, and checks on demand that
// they can be. Registering touches only the set, under its mutex, and reads no file. A check
// copies the set out, then asks Assets, entry by entry, for the candidate files and whether they
// decode.
struct Registry {
  std::mutex mutex;
  // The key is path and kind together, so one path required as both a texture and a sprite makes
  // two entries, and is checked twice.
  std::set<Key> assets;
};

Registry& State() {
  static Registry registry;
  return registry;
}

const char* NameOf(AssetManifest::Kind kind) {
  switch (kind) {
    case AssetManifest::Kind::Texture:
      return "a texture";
    case AssetManifest::Kind::Sprite:
      return "a sprite";
    case AssetManifest::Kind::Sound:
      return "a sound";
  }
  return "an asset";
}

std::vector<fs::path> CandidatesOf(const AssetManifest::Asset& asset) {
  switch (asset.kind) {
    case AssetManifest::Kind::Texture:
      return Assets::Candidates<Texture2D>(asset.path);
    case AssetManifest::Kind::Sprite:
      return Assets::Candidates<Sprite>(asset.path);
    case AssetManifest::Kind::Sound:
      return Assets::Candidates<AudioClip>(asset.path);
  }
  return {};
}

bool Loads(const AssetManifest::Asset& asset) {
  switch (asset.kind) {
    case AssetManifest::Kind::Texture:
    case AssetManifest::Kind::Sprite:  // a sprite is its texture
      return Assets::Readable<Texture2D>(asset.path);
    case AssetManifest::Kind::Sound:
      return Assets::Readable<AudioClip>(asset.path);
  }
  return false;
}

// Empty when the asset is there and reads as its kind.
std::string ProblemOf(const AssetManifest::Asset& asset) {
  const std::vector<fs::path> candidates = CandidatesOf(asset);
  // No candidates means that Assets refused the path itself, such as "../x" or "/x".
  if (candidates.empty())
    return fmt::format("asset {}: not a path inside the resources folder", asset.path);
  // The first existing file decides, as in Assets' own search: with a broken a.png beside a good
  // a.svg, a.png is reported and a.svg is not tried.
  for (const fs::path& file : candidates) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) continue;
    if (Loads(asset)) return {};
    return fmt::format("unreadable asset {}: {} does not read as {}", asset.path, file.string(),
                       NameOf(asset.kind));
  }
  std::vector<std::string> shown;
  for (const fs::path& file : candidates) shown.push_back(file.string());
  return fmt::format("missing asset {}: no {}", asset.path, fmt::join(shown, " or "));
}

}  // namespace

void AssetManifest::Require(std::string_view path, Kind kind) {
  Registry& registry = State();
  std::lock_guard lock(registry.mutex);
  registry.assets.emplace(std::string(path), kind);
}

std::vector<AssetManifest::Asset> AssetManifest::Required() {
  Registry& registry = State();
  std::lock_guard lock(registry.mutex);
  std::vector<Asset> assets;
  for (const auto& [path, kind] : registry.assets) assets.push_back({path, kind});
  return assets;
}

std::vector<std::string> AssetManifest::Problems() {
  std::vector<std::string> problems;
  // Required returns a copy, so the registry lock is not held while files are read and decoded.
  for (const Asset& asset : Required())
    if (std::string problem = ProblemOf(asset); !problem.empty())
      problems.push_back(std::move(problem));
  return problems;
}

void AssetManifest::Clear() {
  Registry& registry = State();
  std::lock_guard lock(registry.mutex);
  registry.assets.clear();
}

}  // namespace hr
