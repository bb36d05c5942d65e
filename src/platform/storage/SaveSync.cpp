// SPDX-License-Identifier: MIT
// The desktop's side of SaveSync: the save's folder is the disk itself.
#include "platform/storage/SaveSync.h"

namespace hr {

bool SaveSync::Snapshotted(const std::filesystem::path&) {
  return false;
}

void SaveSync::Committed(const std::filesystem::path&) {}

const std::string& SaveSync::problem() {
  static const std::string kNone;
  return kNone;
}

Signal<const std::string&>& SaveSync::problemChanged() {
  static Signal<const std::string&> changed;
  return changed;
}

SaveKeeping SaveSync::keeping() {
  return SaveKeeping::Kept;
}

Signal<SaveKeeping>& SaveSync::keepingChanged() {
  static Signal<SaveKeeping> changed;
  return changed;
}

}  // namespace hr
