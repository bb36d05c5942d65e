// SPDX-License-Identifier: MIT
#include "platform/files/OutputGuard.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace hr {
namespace {

namespace fs = std::filesystem;

struct Registry {
  std::mutex mutex;
  std::vector<OutputGuard::Protected> paths;
};

Registry& State() {
  static Registry registry;
  return registry;
}

// The path with every link along it followed, as far as it exists; spelt out absolutely when
// even that fails, so that a comparison still sees through "." and "..".
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(path, error);
  if (!error) return resolved;
  return fs::absolute(path, error).lexically_normal();
}

bool Inside(const fs::path& path, const fs::path& folder) {
  if (folder.empty()) return false;
  const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  // "resources/" spells its last step empty; a folder is never inside itself by that.
  return end == folder.end() || (std::next(end) == folder.end() && end->empty());
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

}  // namespace

void OutputGuard::Protect(std::vector<Protected> paths) {
  Registry& registry = State();
  std::lock_guard lock(registry.mutex);
  registry.paths = std::move(paths);
}

std::vector<OutputGuard::Protected> OutputGuard::Current() {
  Registry& registry = State();
  std::lock_guard lock(registry.mutex);
  return registry.paths;
}

std::string OutputGuard::Refusal(const fs::path& target, const fs::path& mayWriteIn) {
  const fs::path resolved = Resolved(target);
  const fs::path allowed = mayWriteIn.empty() ? fs::path() : Resolved(mayWriteIn);
  for (const Protected& entry : Current()) {
    // Resolved now rather than when protected: the save may have been made since.
    const fs::path guarded = Resolved(entry.path);
    if (entry.scope == Scope::Folder) {
      if (Inside(resolved, guarded) && !Inside(resolved, allowed))
        return fmt::format("it lies in {} ({})", entry.what, entry.path.string());
      continue;
    }
    if (resolved == guarded || SameFile(target, entry.path))
      return fmt::format("it is {} ({})", entry.what, entry.path.string());
    if (entry.scope == Scope::Family && resolved.parent_path() == guarded.parent_path() &&
        resolved.filename().string().starts_with(guarded.filename().string()))
      return fmt::format("it belongs to {} ({})", entry.what, entry.path.string());
  }
  return {};
}

}  // namespace hr
