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

SaveKeeping KeepingFromPage();

SaveKeeping& Keeping() {
  static SaveKeeping keeping = KeepingFromPage();
  return keeping;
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

// The page's answer so far: 0 the save is kept (also under Node, on the host's files), 1 the
// page is asking the browser, 2 the browser may clear it (see page/pre.js).
EM_JS(int, hr_web_page_keeping, (), {
  var keeping = Module.hushrunKeeping ? Module.hushrunKeeping.answer : 'kept';
  return keeping === 'asking' ? 1 : keeping === 'refused' ? 2 : 0;
});
// clang-format on

SaveKeeping KeepingFromPage() {
  switch (hr_web_page_keeping()) {
    case 1:
      return SaveKeeping::Asking;
    case 2:
      return SaveKeeping::MayBeCleared;
    default:
      return SaveKeeping::Kept;
  }
}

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

SaveKeeping SaveSync::keeping() {
  return Keeping();
}

Signal<SaveKeeping>& SaveSync::keepingChanged() {
  static Signal<SaveKeeping> changed;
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

// The page, once the browser answered whether it keeps the site's storage for good: 1 it does.
extern "C" EMSCRIPTEN_KEEPALIVE void hr_web_save_kept(int kept) {
  const hr::SaveKeeping keeping = kept ? hr::SaveKeeping::Kept : hr::SaveKeeping::MayBeCleared;
  if (keeping == hr::Keeping()) return;
  hr::Keeping() = keeping;
  hr::SaveSync::keepingChanged().Emit(keeping);
}
