// SPDX-License-Identifier: MIT
// The web's side of SaveSync. The page (see page/pre.js) mounts the browser's IndexedDB as a
// folder in memory before the game starts and hands it back to IndexedDB when asked: soon after
// a commit, several commits together, and whenever the page is hidden. Under Node the files are
// the host's, and nothing is to be handed over.
#include <emscripten.h>

#include <string>

#include <fmt/format.h>

#include "platform/storage/SaveSync.h"

namespace hr {
namespace {

std::string& Problem() {
  static std::string problem;
  return problem;
}

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
// 1 where `folder` lies in a file system that the page keeps in IndexedDB.
EM_JS(int, hr_web_folder_is_kept_by_page, (const char* folder), {
  if (typeof IDBFS === 'undefined') return 0;
  try {
    var found = FS.lookupPath(UTF8ToString(folder), {follow: true});
    return found.node.mount.type === IDBFS ? 1 : 0;
  } catch (e) {
    return 0;  // not there yet: the store creates it in the folder the page mounted, or not
  }
});

EM_JS(void, hr_web_request_save_sync, (), {
  if (Module.hushrunSave) Module.hushrunSave.request();
});
// clang-format on

}  // namespace

bool SaveSync::Snapshotted(const std::filesystem::path& folder) {
  return hr_web_folder_is_kept_by_page(folder.c_str()) == 1;
}

void SaveSync::Committed(const std::filesystem::path& folder) {
  if (Snapshotted(folder)) hr_web_request_save_sync();
}

const std::string& SaveSync::problem() {
  return Problem();
}

Signal<const std::string&>& SaveSync::problemChanged() {
  static Signal<const std::string&> changed;
  return changed;
}

}  // namespace hr

// The page, after each handing over: empty when IndexedDB took it, else the browser's reason.
extern "C" EMSCRIPTEN_KEEPALIVE void hr_web_save_synced(const char* refusal) {
  const std::string why = refusal ? refusal : "";
  std::string problem =
      why.empty() ? std::string() : fmt::format("the browser does not keep the save ({})", why);
  if (problem == hr::Problem()) return;
  hr::Problem() = std::move(problem);
  hr::SaveSync::problemChanged().Emit(hr::Problem());
}
