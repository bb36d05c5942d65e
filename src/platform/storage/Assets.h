// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/JsonAsset.h"
#include "platform/storage/ResourceRoot.h"

namespace hr {

// Content by path without extension under the resources folder: "Texture/Crawl" finds
// Texture/Crawl.png, else Texture/Crawl.svg (textures and sprites); sounds are .wav, JSON
// documents .json. A missing path, a file of another type or a path that leads outside the
// folder gives nullptr, never an exception; a file that does not decode gives nullptr and
// one log line that names it. Results, empty ones included, are cached by path and type
// until the root changes or the cache is cleared.
class Assets final {
 public:
  // A bigger file is taken as damaged rather than read.
  static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

  Assets() = delete;

  template <class T>
  static std::shared_ptr<T> Load(std::string_view path);
  // Whether Load<T> of `path` gives an asset, without keeping one that nobody loaded yet: a
  // check of everything the content names must not hold all of it decoded for the whole game.
  template <class T>
  static bool Readable(std::string_view path);
  // The files that Load<T> of `path` looks for, in order; none for a path outside the folder.
  template <class T>
  static std::vector<std::filesystem::path> Candidates(std::string_view path);

  // Changing the root empties the cache.
  static void SetRoot(std::filesystem::path root);
  // The root set, or the default one until then.
  static std::filesystem::path Root();
  // $HUSHRUN_RESOURCES if set; else the first folder of ResourceRoot's search that holds
  // content; else the place an installed game keeps it, so that errors name that.
  static std::filesystem::path DefaultRoot();
  // The same search, with every place it looked: what to tell a player when none holds content.
  static ResourceRoot::Search FindDefaultRoot();
  static void ClearCache();
};

template <>
std::shared_ptr<Texture2D> Assets::Load<Texture2D>(std::string_view path);
template <>
std::shared_ptr<Sprite> Assets::Load<Sprite>(std::string_view path);
template <>
std::shared_ptr<AudioClip> Assets::Load<AudioClip>(std::string_view path);
template <>
std::shared_ptr<JsonAsset> Assets::Load<JsonAsset>(std::string_view path);
template <>
bool Assets::Readable<Texture2D>(std::string_view path);
template <>
bool Assets::Readable<AudioClip>(std::string_view path);
template <>
std::vector<std::filesystem::path> Assets::Candidates<Texture2D>(std::string_view path);
template <>
std::vector<std::filesystem::path> Assets::Candidates<Sprite>(std::string_view path);
template <>
std::vector<std::filesystem::path> Assets::Candidates<AudioClip>(std::string_view path);
template <>
std::vector<std::filesystem::path> Assets::Candidates<JsonAsset>(std::string_view path);

}  // namespace hr
