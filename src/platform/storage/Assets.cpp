// SPDX-License-Identifier: MIT
#include "platform/storage/Assets.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <array>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/files/BoundedFile.h"
#include "platform/storage/ResourceRoot.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// The program's own folder as SDL finds it.
#ifdef __EMSCRIPTEN__
// Under Node the program is a script on the host's disk, whose folder SDL cannot tell; a page
// has no folder of its own (nothing: its content is packaged with it).
// clang-format off
EM_JS(char*, hr_web_program_folder, (), {
  if (typeof process === "undefined" || !process.argv || process.argv.length < 2) return 0;
  var path = require("path");
  return allocateUTF8(path.dirname(path.resolve(process.argv[1])));
});
// clang-format on
#endif

fs::path ProgramFolder() {
  fs::path program;
#ifdef __EMSCRIPTEN__
  if (char* folder = hr_web_program_folder()) {
    program = folder;
    std::free(folder);
    return program;
  }
#endif
  if (char* base = SDL_GetBasePath()) {
    program = base;
    SDL_free(base);
  }
  return program;
}

// The files a path stands for, by asset type, in the order they are looked for.
constexpr std::array<const char*, 2> kTextureExtensions = {".png", ".svg"};
constexpr std::array<const char*, 1> kSoundExtensions = {".wav"};
constexpr std::array<const char*, 1> kJsonExtensions = {".json"};

using Bytes = std::vector<std::uint8_t>;
using CacheKey = std::pair<std::type_index, std::string>;

struct ResourceState {
  std::mutex mutex;
  std::optional<fs::path> root;  // the default until set
  std::map<CacheKey, std::shared_ptr<void>> cache;
};

ResourceState& State() {
  static auto* state = new ResourceState();  // content may be released after main returns
  return *state;
}

// A lookup under the lock; log lines wait until the lock is released, so that a log sink
// may load resources itself.
struct Lookup {
  ResourceState& state;
  std::vector<std::string> logLines;
};

// The path as a cache key, or nothing if it is not a plain relative path inside the root:
// no absolute paths, no "..", no empty or "." steps, no backslashes.
std::optional<std::string> CleanPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return std::nullopt;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view step = path.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return std::nullopt;
    start = end + 1;
  }
  return std::string(path);
}

fs::path RootLocked(ResourceState& state) {
  if (!state.root) state.root = Assets::DefaultRoot();
  return *state.root;
}

std::optional<fs::path> FindFile(Lookup& lookup, const std::string& path,
                                 std::span<const char* const> extensions) {
  const fs::path base = RootLocked(lookup.state) / path;
  for (const char* extension : extensions) {
    fs::path candidate = base;
    candidate += extension;
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

std::optional<Bytes> ReadFile(Lookup& lookup, const fs::path& file) {
  const BoundedFile::Read read = BoundedFile::ReadAll(file, Assets::kMaxFileBytes);
  if (!read.ok()) {
    lookup.logLines.push_back("Assets: cannot read " + file.string());
    return std::nullopt;
  }
  return Bytes(read.bytes.begin(), read.bytes.end());
}

// Finds, reads and decodes one asset.
template <class T, class Decode>
std::shared_ptr<T> DecodeFile(Lookup& lookup, const std::string& path,
                              std::span<const char* const> extensions, Decode decode) {
  std::shared_ptr<T> asset;
  if (const auto file = FindFile(lookup, path, extensions)) {
    if (const auto bytes = ReadFile(lookup, *file)) {
      asset = decode(*bytes, *file);
      if (!asset) lookup.logLines.push_back("Assets: cannot decode " + file->string());
    }
  }
  return asset;
}

// DecodeFile, remembering the outcome, empty or not.
template <class T, class Decode>
std::shared_ptr<T> LoadFile(Lookup& lookup, const std::string& path,
                            std::span<const char* const> extensions, Decode decode) {
  const CacheKey key{std::type_index(typeid(T)), path};
  auto& cache = lookup.state.cache;
  if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
  std::shared_ptr<T> asset = DecodeFile<T>(lookup, path, extensions, decode);
  cache[key] = asset;
  return asset;
}

// What the cache remembers of a load, or DecodeFile's answer, forgotten again.
template <class T, class Decode>
bool FileReadable(Lookup& lookup, const std::string& path, std::span<const char* const> extensions,
                  Decode decode) {
  const CacheKey key{std::type_index(typeid(T)), path};
  const auto& cache = lookup.state.cache;
  if (auto it = cache.find(key); it != cache.end()) return it->second != nullptr;
  return DecodeFile<T>(lookup, path, extensions, decode) != nullptr;
}

std::shared_ptr<Texture2D> DecodeTexture(const Bytes& bytes, const fs::path& file) {
  return Texture2D::Decode(bytes, file.stem().string());
}

std::shared_ptr<AudioClip> DecodeSound(const Bytes& bytes, const fs::path& file) {
  return AudioClip::DecodeWav(bytes, file.stem().string());
}

std::shared_ptr<Texture2D> LoadTexture(Lookup& lookup, const std::string& path) {
  return LoadFile<Texture2D>(lookup, path, kTextureExtensions, DecodeTexture);
}

// Takes the lock, checks the path, runs the load, then writes the log lines. A path outside
// the folder gives an empty answer (no asset, or false).
template <class Load>
auto Guarded(std::string_view path, Load load) {
  ResourceState& state = State();
  Lookup lookup{state, {}};
  std::invoke_result_t<Load, Lookup&, const std::string&> asset{};
  if (const auto clean = CleanPath(path)) {
    std::lock_guard lock(state.mutex);
    asset = load(lookup, *clean);
  } else {
    lookup.logLines.push_back("Assets: refusing \"" + std::string(path) +
                              "\", which is not a path inside the resources folder");
  }
  for (const auto& line : lookup.logLines) Debug::Log(line);
  return asset;
}

std::vector<fs::path> CandidatesOf(std::string_view path, std::span<const char* const> extensions) {
  const auto clean = CleanPath(path);
  if (!clean) return {};
  const fs::path base = Assets::Root() / *clean;
  std::vector<fs::path> files;
  for (const char* extension : extensions) files.push_back(fs::path(base.string() + extension));
  return files;
}

}  // namespace

template <>
std::vector<fs::path> Assets::Candidates<Texture2D>(std::string_view path) {
  return CandidatesOf(path, kTextureExtensions);
}

template <>
std::vector<fs::path> Assets::Candidates<Sprite>(std::string_view path) {
  return CandidatesOf(path, kTextureExtensions);
}

template <>
std::vector<fs::path> Assets::Candidates<AudioClip>(std::string_view path) {
  return CandidatesOf(path, kSoundExtensions);
}

template <>
std::vector<fs::path> Assets::Candidates<JsonAsset>(std::string_view path) {
  return CandidatesOf(path, kJsonExtensions);
}

template <>
std::shared_ptr<Texture2D> Assets::Load<Texture2D>(std::string_view path) {
  return Guarded(path, LoadTexture);
}

template <>
std::shared_ptr<Sprite> Assets::Load<Sprite>(std::string_view path) {
  return Guarded(path, [](Lookup& lookup, const std::string& clean) {
    const CacheKey key{std::type_index(typeid(Sprite)), clean};
    auto& cache = lookup.state.cache;
    if (auto it = cache.find(key); it != cache.end())
      return std::static_pointer_cast<Sprite>(it->second);
    // A sprite shares the texture that Load<Texture2D> gives for the same path.
    std::shared_ptr<Sprite> sprite;
    if (auto texture = LoadTexture(lookup, clean))
      sprite = std::make_shared<Sprite>(Sprite{std::move(texture), clean});
    cache[key] = sprite;
    return sprite;
  });
}

template <>
std::shared_ptr<AudioClip> Assets::Load<AudioClip>(std::string_view path) {
  return Guarded(path, [](Lookup& lookup, const std::string& clean) {
    return LoadFile<AudioClip>(lookup, clean, kSoundExtensions, DecodeSound);
  });
}

template <>
bool Assets::Readable<Texture2D>(std::string_view path) {
  // A texture loaded as a sprite sits in the cache as a texture too.
  return Guarded(path, [](Lookup& lookup, const std::string& clean) {
    return FileReadable<Texture2D>(lookup, clean, kTextureExtensions, DecodeTexture);
  });
}

template <>
bool Assets::Readable<AudioClip>(std::string_view path) {
  return Guarded(path, [](Lookup& lookup, const std::string& clean) {
    return FileReadable<AudioClip>(lookup, clean, kSoundExtensions, DecodeSound);
  });
}

template <>
std::shared_ptr<JsonAsset> Assets::Load<JsonAsset>(std::string_view path) {
  return Guarded(path, [](Lookup& lookup, const std::string& clean) {
    return LoadFile<JsonAsset>(
        lookup, clean, kJsonExtensions, [&](const Bytes& bytes, const fs::path&) {
          auto document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
          return document.is_discarded()
                     ? nullptr
                     : std::make_shared<JsonAsset>(JsonAsset{clean, std::move(document)});
        });
  });
}

void Assets::SetRoot(fs::path root) {
  ResourceState& state = State();
  std::lock_guard lock(state.mutex);
  state.root = std::move(root);
  state.cache.clear();
}

fs::path Assets::Root() {
  ResourceState& state = State();
  std::lock_guard lock(state.mutex);
  return RootLocked(state);
}

fs::path Assets::DefaultRoot() {
  return ResourceRoot::Default(ProgramFolder());
}

ResourceRoot::Search Assets::FindDefaultRoot() {
  return ResourceRoot::LookDefault(ProgramFolder());
}

void Assets::ClearCache() {
  ResourceState& state = State();
  std::lock_guard lock(state.mutex);
  state.cache.clear();
}

}  // namespace hr
