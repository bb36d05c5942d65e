// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "common/AdsType.h"
#include "common/ItemType.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class OrnamentUIItem;

// The home screen: the overlay that stays between runs and during them. It shows the coins
// (with a pulse on every change) and the level, starts the run, follows the run on its
// progress bar, switches sound and vibration on its settings panel, and holds the skin store:
// three rarity pages of nine tiles, paging, a random purchase of a common skin and coins for
// an advertisement.
class CommonUIControl final : public hr::Behaviour<CommonUIControl> {
 public:
  static constexpr int kTilesPerPage = 9;
  static constexpr int kPriceBase = 500;      // coins, with only the default skin owned ...
  static constexpr int kPricePerOwned = 500;  // ... plus this for every common skin owned
  static constexpr float kCoinPulseScale = 1.2f;
  static constexpr float kCoinPulseSeconds = 0.3f;  // each way
  // The settings panel without its vibration row, in canvas units.
  static constexpr glm::vec2 kSettingSizeWithoutHaptics{92.0f, 208.0f};

  static constexpr std::string_view kSoundOnSprite = "Textures/UI/Volume";
  static constexpr std::string_view kSoundOffSprite = "Textures/UI/Mute";
  static constexpr std::string_view kShockOnSprite = "Textures/NewUI/Haptic";
  static constexpr std::string_view kShockOffSprite = "Textures/NewUI/Haptic02";
  static constexpr std::string_view kTabSelectedSprite = "Textures/NewUI/Button4";
  static constexpr std::string_view kTabSprite = "Textures/NewUI/Button2";

  static inline hr::Ref<CommonUIControl> Instance;

  hr::Ref<hr::Text> gemsTextPro;
  hr::Ref<hr::Text> levelText;
  hr::Ref<hr::SceneObject> progressNode;
  hr::Ref<hr::Image> progressImage;
  hr::Ref<hr::Button> settingBtn;
  hr::Ref<hr::SceneObject> settingNode;
  hr::Ref<hr::Button> storeBtn;
  hr::Ref<hr::Button> closeStoreBtn;
  hr::Ref<hr::SceneObject> storeNode;
  hr::Ref<hr::Button> startGameBtn;
  std::vector<hr::Ref<hr::Image>> storeImages;  // entry ItemType - 1 is that rarity's tab
  std::vector<hr::Ref<OrnamentUIItem>> storeItem;
  hr::Ref<hr::Text> watchAdsAddCoinText;
  hr::Ref<hr::Button> watchAdsAddCoinBtn;
  hr::Ref<hr::Button> ramdonUnlocnBtn;
  hr::Ref<hr::Text> ramdonUnlocnText;
  hr::Ref<hr::Button> leftBtn;
  hr::Ref<hr::Button> rightBtn;
  hr::Ref<hr::Button> closeSettingBtn;  // the scene decides what it does
  hr::Ref<hr::Button> soundBtn;
  hr::Ref<hr::Image> soundImage;
  hr::Ref<hr::Image> shackImage;
  hr::Ref<hr::Button> shackBtn;
  hr::Ref<hr::Image> settingBg;

  // The ids of the selected rarity's catalogue (none before the store was first opened).
  std::span<const int> Catalogue() const;
  int AllCount() const { return static_cast<int>(Catalogue().size()); }
  ItemType SelectedType() const { return itemType; }
  int Page() const { return page; }
  int CostUnlockCoin() const { return costUnlockCoin; }

  // --- Called by the result screens and the scene ---
  void InitLevelShow();
  void OnNewGameInit();
  void OnStartGameBtnClick();
  // A rarity page, 1 to 3 (the ItemType values); anything else is refused.
  void OnStoreTypeClick(int type);
  void OnSoundBtnClick();

  // --- The handlers this component attaches to its buttons ---
  void OnStoreBtnClick();
  void OnLeftBtnClick();
  void OnRightBtnClick();
  void OnWatchAdsAddCoinBtnClick();
  void OnRamdonUnlockBtnClick();
  void OnShackBtnClick();
  void OnSettingBtnClick();

  // --- Event center listeners ---
  void OnCoinChange();
  void AdsWatchFinishGetReward(AdsType adsType);

  void OnCreate() override;  // registers, wires, listens, shows coins, level, sound, vibration
  void OnFrame() override;   // the progress bar follows the run
  void OnDestroyed() override;
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  void AttachHandlers();
  void ShowSound();
  void ShowShock();
  void ShowHaptics();
  void InitStoreItem();
  void InitStoreLockCoin();
  void AfterPageTurn();
  void PulseCoins();
  hr::Image* TabImage(ItemType type) const;

  ItemType itemType = ItemType::None;
  int page = 1;
  int costUnlockCoin = 0;
  bool registered_ = false;  // this one holds Instance and the event listeners
};
