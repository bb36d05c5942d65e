// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// One store tile: a skin shown as locked, owned, or owned and equipped. Tapping an owned tile
// equips its skin. The home screen tells the tile which skin to show; the tile follows the
// player data store's unlock broadcasts and the store's refresh broadcast by itself.
class OrnamentUIItem final : public hr::Behaviour<OrnamentUIItem> {
 public:
  static constexpr std::string_view kIconPath = "Textures/Caps/Skin_";  // followed by the id
  static constexpr std::string_view kEquippedFrame = "Textures/NewUI/CaseSelect";
  static constexpr std::string_view kOwnedFrame = "Textures/NewUI/Case Unlock";
  static constexpr std::string_view kLockedFrame = "Textures/NewUI/CaseLock";

  int itemId = 0;
  hr::Ref<hr::Image> backGround;
  hr::Ref<hr::Image> itemImage;
  hr::Ref<hr::Button> clickBtn;

  // Redraws the tile from the player data store; also the listener for
  // eGameEvent_RefreshStoreItem.
  void InitItemInfo();
  // Listener for eGameEvent_UnlockNewItem: only the tile showing that skin redraws.
  void UnlockNewItem(int unlockId);
  // Equips the tile's skin if it is owned and not equipped yet.
  void OnBtnClick();

  void OnCreate() override;     // wires the button and listens to the store's broadcasts
  void OnDestroyed() override;  // stops listening; a table that no longer knows us is fine
  void VisitRefs(const hr::RefVisitor& visit) override;
};
