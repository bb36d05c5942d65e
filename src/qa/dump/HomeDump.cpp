// SPDX-License-Identifier: MIT
// The dump's "home" section: the home screen's store state and its tiles.
#include "qa/DumpSections.h"

#include "platform/engine/Engine.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"
#include "ui/CommonUIControl.h"
#include "ui/OrnamentUIItem.h"

namespace qa::dump {
namespace {

// Describes the home screen by its selected type, page, unlock cost and count, followed by an
// entry for each slot of storeItem. Home gives null when the session has no home screen; otherwise
// HomeOf fills the object, with TileOf for the slots.
const char* ItemTypeName(ItemType type) {
  switch (type) {
    case ItemType::None:
      return "None";
    case ItemType::Common:
      return "Common";
    case ItemType::Rare:
      return "Rare";
    case ItemType::Legend:
      return "Legend";
  }
  // Reached only by a value that none of the cases above covers.
  return "?";
}

Json TileOf(const OrnamentUIItem& tile) {
  const hr::Image* frame = tile.backGround.get();
  return {{"itemId", tile.itemId},
          {"active", tile.sceneObject().isShown()},
          {"backGround", frame && frame->sprite ? Json(frame->sprite->path) : Json(nullptr)}};
}

Json HomeOf(const CommonUIControl& home) {
  Json tiles = Json::array();
  // An empty slot is written as null, not skipped, so a tile's index in the dump equals its index
  // in storeItem.
  for (const auto& ref : home.storeItem) tiles.push_back(ref ? TileOf(*ref) : Json(nullptr));
  return {{"itemType", ItemTypeName(home.SelectedType())},
          {"page", home.Page()},
          {"costUnlockCoin", home.CostUnlockCoin()},
          {"AllCount", home.AllCount()},
          {"storeItem", std::move(tiles)}};
}

}  // namespace

Json Home(SessionView& session) {
  const CommonUIControl* home = session.home();
  return home ? HomeOf(*home) : Json(nullptr);
}

}  // namespace qa::dump
