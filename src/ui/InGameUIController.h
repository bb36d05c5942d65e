// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "common/AdsType.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Signal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/RewardScreenRegistration.h"

// The screens between a run and the next level: the win screen (the run's coins, paid plainly
// or tripled for an advertisement, the key icons and the rare skin being earned), the unlock
// screen for a skin whose progress is full, the chest room for three or more keys, and the
// fail screen (skip by advertisement, or play again). Every path hands over to the home screen.
class InGameUIController final : public hr::Behaviour<InGameUIController> {
 public:
  static constexpr float kShowWinDelay = 1.6f;     // seconds from the finish to the win screen
  static constexpr float kShowFailDelay = 0.8f;    // seconds from the loss to the fail screen
  static constexpr float kLateButtonDelay = 2.0f;  // seconds before give-up and back show
  static constexpr float kEnterLevelDelay = 0.5f;  // seconds from leaving to the next level
  static constexpr int kAdsRewardFactor = 3;       // the advertisement triples the coins
  static constexpr int kKeysForChestRoom = 3;      // fewer keys are shown, then dropped
  static constexpr int kFullProgress = 100;        // percent
  static constexpr const char* kSkinSpritePath = "Textures/Caps/Skin_";
  static constexpr const char* kKeyHeldSprite = "Textures/NewUI/Key2";
  static constexpr const char* kKeyMissingSprite = "Textures/NewUI/GreyKey";

  static inline hr::Ref<InGameUIController> Instance;

  hr::Ref<hr::SceneObject> winNode;
  hr::Ref<hr::SceneObject> failNode;
  hr::Ref<hr::SceneObject> openBoxNode;
  hr::Ref<hr::SceneObject> unlockNewItemNode;
  hr::Ref<hr::Button> nomalGetBtn;
  hr::Ref<hr::Text> nomalCountText;
  hr::Ref<hr::Button> adsGetBtn;
  hr::Ref<hr::Text> adsGetCountText;
  hr::Ref<hr::SceneObject> rewardNode;
  hr::Ref<hr::Image> bgRewardImage;
  hr::Ref<hr::Image> fillRewardImage;
  hr::Ref<hr::Text> fillText;
  std::vector<hr::Ref<hr::Image>> resultImages;
  hr::Ref<hr::Text> rateText;
  hr::Ref<hr::Text> rateRedoubleText;
  hr::Ref<hr::Button> unlockAdsBtn;
  hr::Ref<hr::Button> loseUnlockBtn;
  hr::Ref<hr::Image> unlockImage;
  hr::Ref<hr::Button> failSkipBtn;
  hr::Ref<hr::Button> backSkipBtn;
  hr::Ref<hr::Button> adsGetKeyBtn;  // the chest room answers keys; nothing attached here
  hr::Ref<hr::Button> backKeyBtn;    // nothing attached here

  // Entry points of the run (through LevelResult) and of the developer tools.
  void OnShowGameResult(int rate, int coinNum, int keyNum);
  void OnGameFail();
  // Hides every result screen; the next level follows kEnterLevelDelay later.
  void OnEnterNextLevel();

  // Button handlers.
  void OnWinNomalGetRewardBtnClick();
  void OnWinAdsBtnClick();
  void OnUnlockAdsBtnClick();
  void OnLoseUnlockBtnClick();
  void OnSkipBtnAdsBtnClick();
  void OnBackBtnClick();

  // Delayed calls, by these names.
  void ShowWinNode();
  void OnWaitShowLoseUnlockBtn();
  void OnShowGameFail();
  void OnWaitShowBackSkipBtn();
  void WaitEnterLevel();

  // Listener of eGameEvent_AdsWatchFinishGetReward.
  void OnFinishWatchAds(AdsType adsType);

  // The private state, for the state dump.
  int ResultCoin() const { return resultCoin; }
  int ResultKey() const { return resultKey; }
  bool IsUnlockNew() const { return isUnlockNew; }

  void OnCreate() override;  // registers and listens, unless a live controller already has
  void OnDestroyed() override;
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  void OnShowNowUnlock();
  void DrawUnlockTarget();
  void OnWinNextEvent();
  void OnUnlockNextEvent();
  void OnShowOpenBoxNode();
  void PayUnlockedSkin();
  void OnSceneChanged(const std::string& oldScene, const std::string& newScene);
  void HideAllScreens();

  bool isLoadScene = false;
  bool isUnlockNew = false;
  int resultCoin = 0;
  int resultKey = 0;
  RewardScreenRegistration<InGameUIController> registration_;
  hr::Listening listening_;  // the level's end, while registered
};
