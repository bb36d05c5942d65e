// SPDX-License-Identifier: MIT
#include "ui/InGameUIController.h"

#include <algorithm>

#include <fmt/format.h>

#include "common/UserDataPrefs.h"
#include "gameplay/LevelResult.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/storage/Assets.h"
#include "services/FreeAdsUIController.h"
#include "ui/CommonUIControl.h"
#include "ui/OpenBoxUIController.h"

using Tandel::Client::Game::Common::UserDataPrefs;

namespace {

// Leads the player from the end of a level to the next one. A pass fills the win screen, which
// leads on to the new-skin screen if a skin is complete, then to the chest room if enough keys
// were held; a failure shows the fail screen. resultCoin, resultKey and isUnlockNew carry the
// result between these steps, so OnShowGameResult has to run before the win handlers. Asking for
// an advertisement pays nothing by itself: the reward arrives through OnFinishWatchAds, which
// rejoins the same path.
void ShowAds(AdsType type) {
  if (FreeAdsUIController* ads = FreeAdsUIController::Instance.get()) ads->ShowAds(type);
}

void SetText(const hr::Ref<hr::Text>& text, std::string value) {
  if (hr::Text* t = text.get()) t->text = std::move(value);
}

std::shared_ptr<hr::Sprite> SkinSprite(int id) {
  return hr::Assets::Load<hr::Sprite>(InGameUIController::kSkinSpritePath + std::to_string(id));
}

}  // namespace

void InGameUIController::OnCreate() {
  // An instance that is refused stays inert: no buttons, no scene callback and no level signals.
  if (!registration_.Register(*this)) return;
  const auto attach = [this](const hr::Ref<hr::Button>& ref,
                             void (InGameUIController::*handler)()) {
    if (hr::Button* button = ref.get())
      button->clicked.Connect(*this, [this, handler] { (this->*handler)(); });
  };
  attach(nomalGetBtn, &InGameUIController::OnWinNomalGetRewardBtnClick);
  attach(adsGetBtn, &InGameUIController::OnWinAdsBtnClick);
  attach(unlockAdsBtn, &InGameUIController::OnUnlockAdsBtnClick);
  attach(loseUnlockBtn, &InGameUIController::OnLoseUnlockBtnClick);
  attach(failSkipBtn, &InGameUIController::OnSkipBtnAdsBtnClick);
  attach(backSkipBtn, &InGameUIController::OnBackBtnClick);
  // This callback is not held in listening_, so DisconnectAll does not cover it; the Ref it
  // captures makes it do nothing once the controller is gone.
  engine().OnSceneChanged(
      [self = hr::Ref<InGameUIController>(*this)](const std::string& from, const std::string& to) {
        if (InGameUIController* c = self.get()) c->OnSceneChanged(from, to);
      });
  // The level's end, heard in the frame and at the point where the run emits it.
  const hr::Ref<InGameUIController> self(*this);
  listening_.Hold(LevelResult::passed.Connect([self](int rate, int coinNum, int keyNum) {
    if (InGameUIController* c = self.get()) c->OnShowGameResult(rate, coinNum, keyNum);
  }));
  listening_.Hold(LevelResult::failed.Connect([self] {
    if (InGameUIController* c = self.get()) c->OnGameFail();
  }));
}

// Only the instance that registered has anything to give back.
void InGameUIController::OnDestroyed() {
  if (!registration_.registered()) return;
  registration_.Unregister(*this);
  listening_.DisconnectAll();
}

void InGameUIController::VisitRefs(const hr::RefVisitor& visit) {
  visit(winNode);
  visit(failNode);
  visit(openBoxNode);
  visit(unlockNewItemNode);
  visit(nomalGetBtn);
  visit(nomalCountText);
  visit(adsGetBtn);
  visit(adsGetCountText);
  visit(rewardNode);
  visit(bgRewardImage);
  visit(fillRewardImage);
  visit(fillText);
  visit(resultImages);
  visit(rateText);
  visit(rateRedoubleText);
  visit(unlockAdsBtn);
  visit(loseUnlockBtn);
  visit(unlockImage);
  visit(failSkipBtn);
  visit(backSkipBtn);
  visit(adsGetKeyBtn);
  visit(backKeyBtn);
}

// Fills the win screen while it is still hidden and stores the result for the buttons. The screen
// itself follows after kShowWinDelay.
void InGameUIController::OnShowGameResult(int rate, int coinNum, int keyNum) {
  SetText(rateText, fmt::format("X{}", rate));
  SetText(rateRedoubleText, fmt::format("X{}", rate * kAdsRewardFactor));
  UserDataPrefs::OnSetNextLevel();
  resultCoin = coinNum;
  resultKey = keyNum;
  // With two keys, the icons at indexes 0 and 1 get the held sprite and the others the missing
  // one. This has to come before resultKey may be set to 0 below.
  for (std::size_t i = 0; i < resultImages.size(); ++i)
    if (hr::Image* icon = resultImages[i].get())
      icon->sprite = hr::Assets::Load<hr::Sprite>(
          static_cast<int>(i) < resultKey ? kKeyHeldSprite : kKeyMissingSprite);
  // Fewer keys than the chest room needs are shown, then forfeited.
  if (resultKey < kKeysForChestRoom) resultKey = 0;
  SetText(nomalCountText, std::to_string(coinNum));
  SetText(adsGetCountText, std::to_string(coinNum * kAdsRewardFactor));
  // An id of 0 means no skin is in progress. Otherwise this win counts towards the skin already
  // chosen, so a new one is drawn only after the last was won or given up.
  if (UserDataPrefs::GetNowUnlockID() != 0) {
    UserDataPrefs::SetNowUnlockProgress();
    OnShowNowUnlock();
  } else {
    DrawUnlockTarget();
  }
  CallLater("ShowWinNode", kShowWinDelay, [this] { ShowWinNode(); });
}

// Picks a rare skin that is still locked as the next target and credits this win to it at once.
void InGameUIController::DrawUnlockTarget() {
  std::vector<int> pool;
  for (const int id : UserDataPrefs::ITEM_DATA_IDS_RARE)
    if (!UserDataPrefs::ItemIsUnlock(id)) pool.push_back(id);
  if (pool.empty()) {
    hr::SetActive(rewardNode, false);
    // Without this, a true left by an earlier win would send OnWinNextEvent to the new-skin screen
    // with no skin to offer.
    isUnlockNew = false;
    return;
  }
  // Cleared before the new id is stored, since clearing afterwards would drop the new choice.
  UserDataPrefs::OnClearNowUnlockInfo();
  const int pick = hr::Random::Range(0, static_cast<int>(pool.size()));
  UserDataPrefs::SetNowUnlockID(pool[static_cast<std::size_t>(pick)]);
  UserDataPrefs::SetNowUnlockProgress();
  OnShowNowUnlock();
}

// Sets isUnlockNew, on which OnWinNextEvent branches. The new-skin screen's image gets its sprite
// here as well, so it is ready before that screen opens.
void InGameUIController::OnShowNowUnlock() {
  const int progress = UserDataPrefs::GetNowUnlockProgress();
  SetText(fillText, fmt::format("{}%", std::min(progress, kFullProgress)));
  // Not clamped here: the image itself stops at a full fill.
  if (hr::Image* fill = fillRewardImage.get())
    fill->setFillAmount(static_cast<float>(progress) / static_cast<float>(kFullProgress));
  hr::SetActive(rewardNode, true);
  const auto sprite = SkinSprite(UserDataPrefs::GetNowUnlockID());
  if (hr::Image* background = bgRewardImage.get()) background->sprite = sprite;
  if (hr::Image* unlock = unlockImage.get()) unlock->sprite = sprite;
  isUnlockNew = progress >= kFullProgress;
}

void InGameUIController::ShowWinNode() {
  hr::SetActive(winNode, true);
}

void InGameUIController::OnWinNomalGetRewardBtnClick() {
  UserDataPrefs::AddCoin(resultCoin);
  OnWinNextEvent();
}

void InGameUIController::OnWinAdsBtnClick() {
  ShowAds(AdsType::TripleReward);
}

// The new skin comes before the chest room. Its keys are not lost by that: resultKey is kept, and
// OnUnlockNextEvent checks it once the skin has been taken or declined.
void InGameUIController::OnWinNextEvent() {
  if (isUnlockNew) {
    hr::SetActive(winNode, false);
    // The button that declines the skin is hidden first and comes back after kLateButtonDelay, so
    // the advertisement offer stands alone for a while.
    hr::SetActive(loseUnlockBtn, false);
    CallLater("OnWaitShowLoseUnlockBtn", kLateButtonDelay, [this] { OnWaitShowLoseUnlockBtn(); });
    hr::SetActive(unlockNewItemNode, true);
  } else if (resultKey >= 1) {
    hr::SetActive(winNode, false);
    OnShowOpenBoxNode();
  } else {
    OnEnterNextLevel();
  }
}

void InGameUIController::OnWaitShowLoseUnlockBtn() {
  hr::SetActive(loseUnlockBtn, true);
}

void InGameUIController::OnUnlockAdsBtnClick() {
  ShowAds(AdsType::OrnamentUnlock);
}

void InGameUIController::OnLoseUnlockBtnClick() {
  // The skin stays locked and stays in the pool of the next draw.
  UserDataPrefs::OnClearNowUnlockInfo();
  OnUnlockNextEvent();
}

// Reached only through a finished advertisement. The id is read first because clearing the unlock
// info comes before the end of the method.
void InGameUIController::PayUnlockedSkin() {
  const int id = UserDataPrefs::GetNowUnlockID();
  UserDataPrefs::UnlockItem(id);
  // Equipping announces the change, so the runner wears the skin at once.
  UserDataPrefs::SetNowEquipItemId(id);
  UserDataPrefs::OnClearNowUnlockInfo();
  OnUnlockNextEvent();
}

// Makes the same choice as the end of OnWinNextEvent, but here the new-skin screen is the one to
// close.
void InGameUIController::OnUnlockNextEvent() {
  if (resultKey >= 1) {
    hr::SetActive(unlockNewItemNode, false);
    OnShowOpenBoxNode();
  } else {
    OnEnterNextLevel();
  }
}

void InGameUIController::OnShowOpenBoxNode() {
  if (OpenBoxUIController* room = OpenBoxUIController::Instance.get()) {
    // The key count is handed over before OnInitBox, so the room is set up with this result's
    // keys.
    room->nowKeyCount = resultKey;
    room->OnInitBox();
  }
  hr::SetActive(openBoxNode, true);
  // The keys now belong to the room; clearing them keeps a later step from opening it again for
  // the same result.
  resultKey = 0;
}

void InGameUIController::OnGameFail() {
  CallLater("OnShowGameFail", kShowFailDelay, [this] { OnShowGameFail(); });
}

void InGameUIController::OnShowGameFail() {
  // The button may still be showing from an earlier failure, so it is hidden before the screen
  // opens and returns after the delay.
  hr::SetActive(backSkipBtn, false);
  hr::SetActive(failNode, true);
  CallLater("OnWaitShowBackSkipBtn", kLateButtonDelay, [this] { OnWaitShowBackSkipBtn(); });
}

void InGameUIController::OnWaitShowBackSkipBtn() {
  hr::SetActive(backSkipBtn, true);
}

void InGameUIController::OnSkipBtnAdsBtnClick() {
  ShowAds(AdsType::FailGame);
}

// Leaves the level number alone, whereas the FailGame reward raises it by one.
void InGameUIController::OnBackBtnClick() {
  OnEnterNextLevel();
}

// The screens close at once, but the home screen is reset only after kEnterLevelDelay.
void InGameUIController::OnEnterNextLevel() {
  HideAllScreens();
  CallLater("WaitEnterLevel", kEnterLevelDelay, [this] { WaitEnterLevel(); });
}

void InGameUIController::HideAllScreens() {
  hr::SetActive(winNode, false);
  hr::SetActive(failNode, false);
  hr::SetActive(openBoxNode, false);
  hr::SetActive(unlockNewItemNode, false);
}

void InGameUIController::WaitEnterLevel() {
  if (CommonUIControl* home = CommonUIControl::Instance.get()) {
    home->InitLevelShow();
    home->OnNewGameInit();
  }
}

// Purposes not listed fall through to default; StoreGetCoin, for one, is paid by CommonUIControl.
void InGameUIController::OnFinishWatchAds(AdsType adsType) {
  // Whatever screen shows: a reward of these purposes always pays when it arrives.
  switch (adsType) {
    case AdsType::TripleReward:
      UserDataPrefs::AddCoin(resultCoin * kAdsRewardFactor);
      OnWinNextEvent();
      break;
    case AdsType::OrnamentUnlock:
      PayUnlockedSkin();
      break;
    case AdsType::FailGame:
      // Raised before the home screen is asked to refresh: a player failing level 7 goes on to
      // level 8.
      if (TestControl* level = TestControl::Instance.get())
        level->setNowLevel(level->NowLevel() + 1);
      OnEnterNextLevel();
      break;
    default:
      break;
  }
}

void InGameUIController::OnSceneChanged(const std::string& oldScene, const std::string& newScene) {
  hr::Debug::Log("oldScene_" + oldScene + "_NewScene_" + newScene);
  // The flag works once: a scene change counts only if it was set beforehand, and it is cleared
  // before the reset. Unlike OnEnterNextLevel, this path resets the home screen without a delay.
  if (!isLoadScene) return;
  isLoadScene = false;
  HideAllScreens();
  if (CommonUIControl* home = CommonUIControl::Instance.get()) home->OnNewGameInit();
}
