// SPDX-License-Identifier: MIT
#include "ui/CommonUIControl.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include <fmt/format.h>

#include "common/EventCenter.h"
#include "common/UserDataPrefs.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/audio/MasterVolume.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tweens.h"
#include "platform/sdk/Haptics.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UiRect.h"
#include "services/FreeAdsUIController.h"
#include "services/VibrateController.h"
#include "ui/OrnamentUIItem.h"

using Tandel::Client::Game::Common::EGameEvent;
using Tandel::Client::Game::Common::EventCenter;
using Tandel::Client::Game::Common::UserDataPrefs;

namespace {

// Drives the home screen: it wires the buttons, shows the stored coins, level and settings, starts
// runs and runs the skin store. OnCreate claims Instance and subscribes to the coin and
// advertisement events, and OnDestroyed undoes exactly that. In the store, itemType and page
// decide what the tiles show, so both have to be set before InitStoreItem runs. InitStoreLockCoin
// leaves the current price in costUnlockCoin, which the random purchase and the advertisement
// reward read later.
constexpr const char* kLevelKey = "Level";  // the level controller's own counter
constexpr int kFirstLevel = 1;

void SetText(const hr::Ref<hr::Text>& text, std::string value) {
  if (hr::Text* t = text.get()) t->text = std::move(value);
}

// A path that loads nothing leaves the image without a sprite.
void ShowSprite(hr::Image* image, std::string_view path) {
  // A reference that leads nowhere is skipped, so a scene may leave an image out.
  if (image) image->sprite = hr::Assets::Load<hr::Sprite>(path);
}

bool IsCommonSkin(int id) {
  return id != 0;  // 0 is no skin at all
}

// Listeners of one button, each bound to this component: a destroyed home screen is skipped.
template <class Handler>
void Attach(const hr::Ref<hr::Button>& ref, const CommonUIControl& owner, Handler handler) {
  // The owner passed to Connect is what ties the listener to the component's life; the handlers
  // capture a bare this and rely on it.
  if (hr::Button* button = ref.get()) button->clicked.Connect(owner, std::move(handler));
}

}  // namespace

// The page arithmetic rests on this span. Before a rarity is chosen it is empty, so AllCount is 0
// and no index passes the range check in InitStoreItem.
std::span<const int> CommonUIControl::Catalogue() const {
  switch (itemType) {
    case ItemType::Common:
      return UserDataPrefs::ITEM_DATA_IDS_COMMON;
    case ItemType::Rare:
      return UserDataPrefs::ITEM_DATA_IDS_RARE;
    case ItemType::Legend:
      return UserDataPrefs::ITEM_DATA_IDS_LEGENDARY;
    case ItemType::None:
      break;
  }
  return {};
}

// A second instance returns before it wires or listens to anything, and registered_ stays false so
// that OnDestroyed knows there is nothing to undo. ShowSound also sets the master volume, so the
// stored sound setting takes effect here and not just on the first click.
void CommonUIControl::OnCreate() {
  if (Instance && Instance.get() != this) return;  // the live home screen stays in charge
  Instance = hr::Ref<CommonUIControl>(this);
  registered_ = true;
  SetText(gemsTextPro, std::to_string(UserDataPrefs::Coin()));
  AttachHandlers();
  EventCenter::AddListener(EGameEvent::eGameEvent_OnCoinChange,
                           Callback<>(*this, &CommonUIControl::OnCoinChange));
  EventCenter::AddListener(EGameEvent::eGameEvent_AdsWatchFinishGetReward,
                           Callback<AdsType>(*this, &CommonUIControl::AdsWatchFinishGetReward));
  InitLevelShow();
  ShowSound();
  ShowHaptics();
}

// The store button and its close button share one handler, which toggles. The start button and the
// rarity tabs get no listener here; their public handlers are called from outside this class.
void CommonUIControl::AttachHandlers() {
  Attach(storeBtn, *this, [this] { OnStoreBtnClick(); });
  Attach(closeStoreBtn, *this, [this] { OnStoreBtnClick(); });
  Attach(leftBtn, *this, [this] { OnLeftBtnClick(); });
  Attach(rightBtn, *this, [this] { OnRightBtnClick(); });
  Attach(soundBtn, *this, [this] { OnSoundBtnClick(); });
  Attach(watchAdsAddCoinBtn, *this, [this] { OnWatchAdsAddCoinBtnClick(); });
  Attach(ramdonUnlocnBtn, *this, [this] { OnRamdonUnlockBtnClick(); });
  Attach(shackBtn, *this, [this] { OnShackBtnClick(); });
  Attach(settingBtn, *this, [this] { OnSettingBtnClick(); });
}

void CommonUIControl::OnDestroyed() {
  if (!registered_) return;  // a second home screen never listened
  // These callbacks are built anew from the same object and method as in OnCreate, so the two
  // lists must be changed together.
  EventCenter::RemoveListener(EGameEvent::eGameEvent_OnCoinChange,
                              Callback<>(*this, &CommonUIControl::OnCoinChange));
  EventCenter::RemoveListener(EGameEvent::eGameEvent_AdsWatchFinishGetReward,
                              Callback<AdsType>(*this, &CommonUIControl::AdsWatchFinishGetReward));
  if (Instance.get() == this) Instance.Reset();
}

// Each Ref field of the class is listed, including the two vectors; a new one belongs here as
// well.
void CommonUIControl::VisitRefs(const hr::RefVisitor& visit) {
  visit(gemsTextPro);
  visit(levelText);
  visit(progressNode);
  visit(progressImage);
  visit(settingBtn);
  visit(settingNode);
  visit(storeBtn);
  visit(closeStoreBtn);
  visit(storeNode);
  visit(startGameBtn);
  visit(storeImages);
  visit(storeItem);
  visit(watchAdsAddCoinText);
  visit(watchAdsAddCoinBtn);
  visit(ramdonUnlocnBtn);
  visit(ramdonUnlocnText);
  visit(leftBtn);
  visit(rightBtn);
  visit(closeSettingBtn);
  visit(soundBtn);
  visit(soundImage);
  visit(shackImage);
  visit(shackBtn);
  visit(settingBg);
}

// Outside a run the bar is left alone and keeps its last fill.
void CommonUIControl::OnFrame() {
  const TestControl* level = TestControl::Instance.get();
  if (!level || !level->IsPlay()) return;
  if (hr::Image* bar = progressImage.get()) bar->setFillAmount(level->GetPassValue());
}

// The number is read from the preferences on each call, with level 1 standing in when nothing is
// stored.
void CommonUIControl::InitLevelShow() {
  SetText(levelText, fmt::format("LEVEL {0}", hr::Preferences::GetInt(kLevelKey, kFirstLevel)));
}

// Reverses the three visibility changes of OnStartGameBtnClick, then resets the level for the next
// run.
void CommonUIControl::OnNewGameInit() {
  hr::SetActive(progressNode, false);
  hr::SetActive(storeBtn, true);
  hr::SetActive(startGameBtn, true);
  if (TestControl* level = TestControl::Instance.get()) level->ResetLevel();
}

void CommonUIControl::OnStartGameBtnClick() {
  TestControl* level = TestControl::Instance.get();
  SimpleRunnerControl* runner = level ? level->Runner.get() : nullptr;
  // A run the runner would refuse (one is on, or the settings window holds it back) must not
  // take the start button away: nothing would ever bring it back.
  if (!runner || runner->IsRun || !runner->isInGame) return;
  hr::SetActive(progressNode, true);
  hr::SetActive(storeBtn, false);
  hr::SetActive(startGameBtn, false);
  runner->StartRun();
}

void CommonUIControl::OnSettingBtnClick() {
  if (hr::SceneObject* node = settingNode.get()) node->SetActive(!node->activeFlag());
}

void CommonUIControl::OnSoundBtnClick() {
  UserDataPrefs::SetMusic();
  ShowSound();
}

// The sprite and the volume are set from one reading of the preference, so the icon cannot
// disagree with what is heard. Muting works through the master volume of 0.
void CommonUIControl::ShowSound() {
  const bool on = UserDataPrefs::IsOpenMusic();
  ShowSprite(soundImage.get(), on ? kSoundOnSprite : kSoundOffSprite);
  hr::MasterVolume::setVolume(on ? 1.0f : 0.0f);
}

void CommonUIControl::OnShackBtnClick() {
  UserDataPrefs::SetShock();
  ShowShock();
}

void CommonUIControl::ShowShock() {
  ShowSprite(shackImage.get(), UserDataPrefs::IsShock() ? kShockOnSprite : kShockOffSprite);
}

// Without haptics the vibration icon is hidden and the settings background shrinks to close the
// gap. ShowShock is skipped then, as its icon would not be seen.
void CommonUIControl::ShowHaptics() {
  // The haptics controller asked the library once already; ask the library only without it.
  const VibrateController* haptics = VibrateController::instance.get();
  const bool supported = haptics ? haptics->HapticsSupported() : hr::Haptics::IsSupported();
  hr::SetActive(shackImage, supported);
  if (supported) {
    ShowShock();
    return;
  }
  if (hr::Image* background = settingBg.get())
    if (auto* rect = background->sceneObject().Get<hr::UiRect>())
      rect->SetSize(kSettingSizeWithoutHaptics);
}

void CommonUIControl::OnStoreBtnClick() {
  // The first opening picks the common page, so the tiles, arrows and prices are filled before the
  // panel appears. Later openings keep the rarity and page last shown.
  if (itemType == ItemType::None) OnStoreTypeClick(static_cast<int>(ItemType::Common));
  hr::SceneObject* node = storeNode.get();
  if (!node) return;
  node->SetActive(!node->activeFlag());
  // Read after the toggle, so the flag is the new state: the start button is hidden while the
  // store is open and returns when it closes.
  hr::SetActive(startGameBtn, !node->activeFlag());
}

hr::Image* CommonUIControl::TabImage(ItemType type) const {
  // A type of value 0 wraps round to the largest size_t, so the single bounds check below rejects
  // it too.
  const auto index = static_cast<std::size_t>(type) - 1;
  return index < storeImages.size() ? storeImages[index].get() : nullptr;
}

// Clicking the tab already selected changes nothing and keeps the current page. A real change
// starts again at page 1.
void CommonUIControl::OnStoreTypeClick(int type) {
  if (type < static_cast<int>(ItemType::Common) || type > static_cast<int>(ItemType::Legend)) {
    hr::Debug::Log(fmt::format("OnStoreTypeClick: there is no rarity page {}", type));
    return;
  }
  if (type == static_cast<int>(itemType)) return;
  // The old tab is restored while itemType still names it; after the next assignment it could no
  // longer be found.
  if (itemType != ItemType::None) ShowSprite(TabImage(itemType), kTabSprite);
  itemType = static_cast<ItemType>(type);
  page = 1;
  ShowSprite(TabImage(itemType), kTabSelectedSprite);
  // Random purchase and advertisement coins exist for common skins alone, so the other rarities
  // hide both buttons.
  if (itemType == ItemType::Common) {
    InitStoreLockCoin();
  } else {
    hr::SetActive(watchAdsAddCoinBtn, false);
    hr::SetActive(ramdonUnlocnBtn, false);
  }
  hr::SetActive(leftBtn, false);
  hr::SetActive(rightBtn, AllCount() > kTilesPerPage);
  InitStoreItem();
}

// Page 2 covers indexes 9 to 17. With a catalogue of 12 ids, three remain for that page, so the
// first three tiles are filled and the rest are hidden.
void CommonUIControl::InitStoreItem() {
  const std::span<const int> catalogue = Catalogue();
  std::vector<int> ids;
  for (int index = kTilesPerPage * (page - 1); index < kTilesPerPage * page; ++index)
    if (index >= 0 && index < AllCount()) ids.push_back(catalogue[static_cast<std::size_t>(index)]);
  for (std::size_t i = 0; i < storeItem.size(); ++i) {
    OrnamentUIItem* tile = storeItem[i].get();
    if (!tile) continue;
    if (i >= ids.size()) {
      tile->sceneObject().SetActive(false);
      continue;
    }
    hr::Debug::Log(std::to_string(ids[i]));
    tile->sceneObject().SetActive(true);
    tile->itemId = ids[i];
    tile->InitItemInfo();
  }
}

// Has no bound of its own: the right arrow is hidden on the last page, and the purchase below
// stops at its target page.
void CommonUIControl::OnRightBtnClick() {
  ++page;
  AfterPageTurn();
}

void CommonUIControl::OnLeftBtnClick() {
  if (page <= 1) return;  // there is no page before the first
  --page;
  AfterPageTurn();
}

// With 18 ids the right arrow shows on page 1, since 18 > 9, and is gone on page 2, since 18 > 18
// is false.
void CommonUIControl::AfterPageTurn() {
  hr::SetActive(rightBtn, AllCount() > kTilesPerPage * page);
  hr::SetActive(leftBtn, page > 1);
  InitStoreItem();
}

// Prices the next common skin by how many are owned already. With two owned the price is 500 * 2 +
// 500 = 1500, and an advertisement brings half, 750. Once all are owned both buttons go and
// costUnlockCoin keeps its last value.
void CommonUIControl::InitStoreLockCoin() {
  if (itemType != ItemType::Common) return;
  const std::span<const int> catalogue = UserDataPrefs::ITEM_DATA_IDS_COMMON;
  const auto skins = std::count_if(catalogue.begin(), catalogue.end(), IsCommonSkin);
  // Id 0 is left out of both counts; counting it in just one of them would keep the two from
  // matching when everything is owned.
  const auto owned = std::count_if(catalogue.begin(), catalogue.end(), [](int id) {
    return IsCommonSkin(id) && UserDataPrefs::ItemIsUnlock(id);
  });
  if (owned == skins) {
    hr::SetActive(watchAdsAddCoinBtn, false);
    hr::SetActive(ramdonUnlocnBtn, false);
    return;
  }
  hr::SetActive(watchAdsAddCoinBtn, true);
  hr::SetActive(ramdonUnlocnBtn, true);
  const int price = kPricePerOwned * static_cast<int>(owned) + kPriceBase;
  SetText(watchAdsAddCoinText, std::to_string(price / 2));
  SetText(ramdonUnlocnText, std::to_string(price));
  if (hr::Button* buy = ramdonUnlocnBtn.get()) buy->interactable = UserDataPrefs::Coin() >= price;
  costUnlockCoin = price;
}

// Draws one locked common skin, charges the price InitStoreLockCoin last computed and turns the
// store to the page that holds the skin. An empty pool returns before any coins are taken.
void CommonUIControl::OnRamdonUnlockBtnClick() {
  const std::span<const int> catalogue = UserDataPrefs::ITEM_DATA_IDS_COMMON;
  std::vector<int> pool;
  for (const int id : catalogue)
    if (IsCommonSkin(id) && !UserDataPrefs::ItemIsUnlock(id)) pool.push_back(id);
  if (pool.empty()) return;
  // The upper bound is the pool's size, so this relies on Range leaving it out.
  const int id =
      pool[static_cast<std::size_t>(hr::Random::Range(0, static_cast<int>(pool.size())))];
  UserDataPrefs::UnlockItem(id);
  UserDataPrefs::AddCoin(-costUnlockCoin);
  const auto index = std::find(catalogue.begin(), catalogue.end(), id) - catalogue.begin();
  // Index 8 is the last tile of page 1, as 8 / 9 + 1 = 1, and index 9 opens page 2. At most one of
  // the loops below runs, and going through the click handlers keeps the arrows and tiles in step.
  const int target = static_cast<int>(index) / kTilesPerPage + 1;
  while (page < target) OnRightBtnClick();
  while (page > target) OnLeftBtnClick();
}

void CommonUIControl::OnWatchAdsAddCoinBtnClick() {
  if (FreeAdsUIController* ads = FreeAdsUIController::Instance.get())
    ads->ShowAds(AdsType::StoreGetCoin);
}

// The event carries rewards for other purposes too; only the store's own is paid here, with the
// same half price that the button's text shows.
void CommonUIControl::AdsWatchFinishGetReward(AdsType adsType) {
  if (adsType != AdsType::StoreGetCoin) return;
  UserDataPrefs::AddCoin(costUnlockCoin / 2);
}

// A new balance can make the purchase affordable or not, so the store's prices and its buy button
// are refreshed along with the label.
void CommonUIControl::OnCoinChange() {
  PulseCoins();
  SetText(gemsTextPro, std::to_string(UserDataPrefs::Coin()));
  InitStoreLockCoin();
}

void CommonUIControl::PulseCoins() {
  hr::Text* coins = gemsTextPro.get();
  if (!coins) return;
  // The second half starts 0.3 seconds later, when the label may be gone; a Ref can be checked
  // then, where a raw pointer could dangle.
  const hr::Ref<hr::SceneObject> target(coins->sceneObject());
  hr::Tweens::Instance()
      .ScaleTo(coins->sceneObject(), glm::vec3(kCoinPulseScale), kCoinPulseSeconds)
      .OnComplete([target] {
        if (hr::SceneObject* object = target.get())
          hr::Tweens::Instance().ScaleTo(*object, glm::vec3(1.0f), kCoinPulseSeconds);
      });
}
