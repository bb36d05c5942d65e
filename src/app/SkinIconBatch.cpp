// SPDX-License-Identifier: MIT
#include "app/SkinIconBatch.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <memory>
#include <ostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/QuietConsole.h"
#include "app/SkinIconFingerprint.h"
#include "app/scene/SkinStudioBuilder.h"
#include "common/UserDataPrefs.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/files/BoundedFile.h"
#include "platform/files/OutputFile.h"
#include "platform/files/OutputGuard.h"
#include "platform/render/GlOffscreenContext.h"
#include "platform/render/GlOffscreenRenderer.h"
#include "platform/render/OffscreenRenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/storage/Assets.h"
#include "tools/SaveToPng.h"

namespace app {
namespace {

using Tandel::Client::Game::Common::UserDataPrefs;
namespace fs = std::filesystem;

constexpr std::size_t kMaxManifestBytes = 1u << 20;  // a line per skin
constexpr const char* kContentIcons = SaveToPng::kContentIconFolder;

// Builds the whole id list again on each call and scans it in order, so its cost grows with the
// catalogue.
bool InCatalogue(int id) {
  const auto ids = SkinIconBatch::CatalogueIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Accepts only text that is a number from end to end: "12a" stops before its last character and
// gives nullopt, as do empty text, a leading plus sign and a value too large for int. A leading
// minus is read.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The game's resources folder for the batch, and the one before it afterwards.
class ResourcesRoot final {
 public:
  // The old root is saved in the initialiser, before the body replaces it. An empty path selects
  // the default root.
  explicit ResourcesRoot(const fs::path& root) : previous_(hr::Assets::Root()) {
    hr::Assets::SetRoot(root.empty() ? hr::Assets::DefaultRoot() : root);
  }
  ~ResourcesRoot() { hr::Assets::SetRoot(previous_); }
  ResourcesRoot(const ResourcesRoot&) = delete;
  ResourcesRoot& operator=(const ResourcesRoot&) = delete;

 private:
  fs::path previous_;
};

// Every pixel alike: the camera saw nothing.
bool Blank(const hr::RenderTexture& picture) {
  const auto& bytes = picture.pixels().pixels();
  // Each byte is compared with the same channel of the first pixel, four bytes to a pixel: byte 9
  // against byte 1. A buffer of four bytes or fewer counts as blank.
  for (std::size_t i = 4; i < bytes.size(); ++i)
    if (bytes[i] != bytes[i % 4]) return false;
  return true;
}

// A failed read, malformed JSON or a top level that is not an object all give an empty object, so
// Run can assign keys without checking. With exceptions off, a parse error yields a discarded
// value, which is_object rejects.
nlohmann::ordered_json ReadManifest(const fs::path& file) {
  const hr::BoundedFile::Read read = hr::BoundedFile::ReadAll(file, kMaxManifestBytes);
  if (!read.ok()) return nlohmann::ordered_json::object();
  nlohmann::ordered_json manifest =
      nlohmann::ordered_json::parse(read.bytes, nullptr, /*allow_exceptions=*/false);
  return manifest.is_object() ? manifest : nlohmann::ordered_json::object();
}

// Empty, or why the manifest could not be written.
std::string WriteManifest(const fs::path& file, const nlohmann::ordered_json& manifest,
                          const fs::path& iconFolder) {
  return hr::OutputFile::WriteWhole(file, manifest.dump(2) + '\n', iconFolder);
}

std::string LastLogLine(const hr::LogCapture& log) {
  return log.lines().empty() ? std::string("no reason given") : log.lines().back().text;
}

}  // namespace

// Common, rare, then legendary: also the order in which Run renders when the job names no ids.
std::vector<int> SkinIconBatch::CatalogueIds() {
  std::vector<int> ids;
  for (const auto catalogue :
       {UserDataPrefs::ITEM_DATA_IDS_COMMON, UserDataPrefs::ITEM_DATA_IDS_RARE,
        UserDataPrefs::ITEM_DATA_IDS_LEGENDARY})
    ids.insert(ids.end(), catalogue.begin(), catalogue.end());
  return ids;
}

// Reads comma-separated ids and ranges, keeping their order and any duplicates. `error` is set
// only when the result is nullopt.
std::optional<std::vector<int>> SkinIconBatch::ParseIds(std::string_view text, std::string& error) {
  std::vector<int> ids;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    // A trailing comma is accepted, since "201," leaves no text and ends the loop. In "201,,202"
    // the middle item is empty and ParseInt refuses it.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // The search starts at the second character, so a leading minus stays part of the number. For
    // "201-212" the dash is at 3, which splits it into "201" and "212".
    const std::size_t dash = item.find('-', 1);
    const auto first = ParseInt(item.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ParseInt(item.substr(dash + 1));
    if (!first || !last || *last < *first) {
      error = fmt::format("\"{}\" is neither an id nor a range of ids like 201-212", item);
      return std::nullopt;
    }
    for (int id = *first; id <= *last; ++id)
      if (InCatalogue(id)) ids.push_back(id);
    // Gaps inside a range are skipped silently, but both ends must be real ids, so a mistyped
    // bound is reported.
    if (!InCatalogue(*first) || !InCatalogue(*last)) {
      error = fmt::format("\"{}\" names an id that no skin catalogue holds", item);
      return std::nullopt;
    }
  }
  // Reached with no ids only when the text was empty: every accepted item has added at least its
  // first id.
  if (ids.empty()) error = "no ids given";
  return ids.empty() ? std::nullopt : std::optional(std::move(ids));
}

int SkinIconBatch::Run(const Job& job, std::ostream& out, std::ostream& err) {
  if (hr::Engine::HasCurrent()) {
    err << "hushrun: skin icons cannot be rendered while a game runs\n";
    return 1;
  }
  // Must come before the Assets::Root() calls below, which build the output and icon folders from
  // it. The destructor restores the old root on every return path.
  const ResourcesRoot root(job.resources);
  const fs::path folder =
      job.out.empty() ? hr::Assets::Root() / SkinStudioBuilder::kCapsFolder : job.out;
  // Told once, before anything is rendered, rather than once for every icon.
  if (const std::string refusal =
          hr::OutputGuard::Refusal(folder / kManifest, hr::Assets::Root() / kContentIcons);
      !refusal.empty()) {
    err << fmt::format("hushrun: {}: cannot write the skin icons there: {}\n",
                       folder.generic_string(), refusal);
    return kRefused;
  }
  std::string error;
  // Declared before the engine, so it is destroyed after the engine and the renderer the engine
  // takes over.
  const std::unique_ptr<hr::GlOffscreenContext> context = hr::GlOffscreenContext::Create(error);
  if (!context) {
    err << fmt::format("hushrun: no OpenGL to render skin icons with: {}\n", error);
    return 1;
  }
  const QuietConsole quiet;
  hr::LogCapture log;
  hr::Engine engine;
  auto renderer = hr::GlOffscreenRenderer::Create(error);
  if (!renderer) {
    err << fmt::format("hushrun: cannot render skin icons: {}\n", error);
    return 1;
  }
  engine.Install<hr::OffscreenRenderSystem>(std::move(renderer));
  SaveToPng& studio = SkinStudioBuilder(engine).Build(folder);
  engine.Tick();  // the studio wakes and starts

  // Starting from the manifest on disk keeps the entries of skins this job does not render.
  nlohmann::ordered_json manifest = ReadManifest(folder / kManifest);
  int failures = 0;
  for (const int id : job.ids.empty() ? CatalogueIds() : job.ids) {
    const std::string icon = SaveToPng::kIconName + std::to_string(id);
    studio.SetNowIndex(id);
    // The call reports only success or failure, so the reason is taken from the captured log. The
    // batch goes on, and this icon's earlier manifest entry stays.
    if (!studio.SaveUGCSkin()) {
      err << fmt::format("hushrun: {}.png: {}\n", icon, LastLogLine(log));
      ++failures;
      continue;
    }
    if (Blank(*studio.renderTexture)) {
      err << fmt::format("hushrun: {}.png shows nothing: the model was not drawn\n", icon);
      ++failures;
    }
    manifest[icon] = SkinIconFingerprint::Of(studio, hr::Assets::Root(), id).ToJson();
    out << (folder / (icon + ".png")).generic_string() << '\n';
  }
  // Written once after the loop, even when some icons failed, so that those rendered are still
  // recorded.
  if (const std::string problem =
          WriteManifest(folder / kManifest, manifest, hr::Assets::Root() / kContentIcons);
      !problem.empty()) {
    err << fmt::format("hushrun: cannot write {}: {}\n", (folder / kManifest).generic_string(),
                       problem);
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace app
