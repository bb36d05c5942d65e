// SPDX-License-Identifier: MIT
#include "ui/OpenBoxUIController.h"

#include <algorithm>
#include <string>

#include "common/UserDataPrefs.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tweens.h"
#include "platform/storage/Assets.h"
#include "platform/ui/UiRect.h"
#include "services/FreeAdsUIController.h"
#include "ui/InGameUIController.h"
#include "ui/UIPlaySoundManager.h"

using Tandel::Client::Game::Common::UserDataPrefs;

namespace {

void ShowAds(AdsType type) {
  if (FreeAdsUIController* ads = FreeAdsUIController::Instance.get()) ads->ShowAds(type);
}

// The test animation's own timings.
constexpr float kTestPunchSeconds = 0.8f;
constexpr float kTestColourSeconds = 1.0f;
constexpr float kTestColourDelay = 0.5f;

// Gives null for an index outside the list as well as for a reference that leads nowhere, so a
// room wired with fewer than nine of an element simply skips the ones it lacks.
template <class T>
T* At(const std::vector<hr::Ref<T>>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

template <class T>
void SetShown(T* component, bool shown) {
  if (component) component->sceneObject().SetActive(shown);
}

std::shared_ptr<hr::Sprite> Sprite(const std::string& path) {
  return hr::Assets::Load<hr::Sprite>(path);
}

// A UI element's place is its anchored position; the transform's plays no part in the layout.
void Place(hr::Image& image, glm::vec2 position, glm::vec2 size) {
  if (auto* rect = image.sceneObject().Get<hr::UiRect>()) {
    rect->anchoredPosition = position;
    rect->SetSize(size);
  }
}

// Punches a UI element about its place in the layout.
hr::Tween PunchInLayout(hr::SceneObject& object, glm::vec3 punch, float seconds, int vibrato,
                        float elasticity) {
  // The tween runs on after this call, so it holds a Ref and looks the rect up at each step. Every
  // offset is added to the place noted here, not to the current one, so the steps do not pile up:
  // from (20, 5), an offset of (10, 0, 0) gives (30, 5), and a zero offset gives (20, 5) again.
  const hr::Ref<hr::UiRect> rect(object.Get<hr::UiRect>());
  const glm::vec2 start = rect ? rect->anchoredPosition : glm::vec2(0.0f);
  return hr::Tweens::Instance().Punch(object, punch, seconds, vibrato, elasticity, false,
                                      [rect, start](glm::vec3 offset) {
                                        if (hr::UiRect* r = rect.get())
                                          r->anchoredPosition = start + glm::vec2(offset);
                                      });
}

}  // namespace

void OpenBoxUIController::OnCreate() {
  // A room that did not get the registration leaves the buttons unconnected, so one tap is not
  // answered by two rooms.
  if (!registration_.Register(*this)) return;
  if (hr::Button* ads = adsGetKeyBtn.get())
    ads->clicked.Connect(*this, [this] { OnAdsBtnClick(); });
  if (hr::Button* cancel = cancelGetKeyBtn.get())
    cancel->clicked.Connect(*this, [this] { BackGame(); });
  if (hr::Button* next = continueBtn.get()) next->clicked.Connect(*this, [this] { BackGame(); });
}

void OpenBoxUIController::OnDestroyed() {
  registration_.Unregister(*this);
}

void OpenBoxUIController::VisitRefs(const hr::RefVisitor& visit) {
  visit(openLightImages);
  visit(boxImage);
  visit(keyCountImage);
  visit(rewardBgImages);
  visit(rewardObjs);
  visit(coinRewardNumTexts);
  visit(haveKeyNode_1);
  visit(haveKeyNode_2);
  visit(adsGetKeyBtn);
  visit(cancelGetKeyBtn);
  visit(continueBtn);
  visit(finalRewardImage);
}

// Puts the pictures back to closed boxes, forgets which boxes were opened and draws the prize for
// this visit. Nothing is paid or unlocked here; that waits for RevealBox.
void OpenBoxUIController::OnInitBox() {
  for (const auto& ref : rewardBgImages)
    if (hr::Image* background = ref.get()) background->sprite = Sprite(kRewardBgClosedSprite);
  for (const auto& ref : boxImage) {
    SetShown(ref.get(), true);
    if (hr::Image* box = ref.get()) box->sprite = Sprite(kClosedBoxSprite);
  }
  for (const auto& ref : openLightImages) SetShown(ref.get(), false);
  for (const auto& ref : rewardObjs) SetShown(ref.get(), false);
  RefreshKeys();
  openBoxIndex.clear();
  // Zero means that no skin is in play, and it stays so when the pool below turns out empty.
  itemRewardId = 0;

  std::vector<int> pool;
  for (const int id : UserDataPrefs::ITEM_DATA_IDS_LEGENDARY)
    if (!UserDataPrefs::ItemIsUnlock(id)) pool.push_back(id);
  hr::Image* prize = finalRewardImage.get();
  if (pool.empty()) {
    if (prize) prize->sprite = Sprite(kCoinSprite);
  } else {
    // The upper end of the range is left out: with four skins still locked the index is 0 to 3.
    itemRewardId =
        pool[static_cast<std::size_t>(hr::Random::Range(0, static_cast<int>(pool.size())))];
    if (prize) prize->sprite = Sprite(kSkinSpritePath + std::to_string(itemRewardId));
  }
  // Drawn even when no skin is in play, so the draws do not depend on the catalogue.
  itemRewardBoxIndex = hr::Random::Range(0, kBoxCount);

  hr::SetActive(haveKeyNode_1, true);
  hr::SetActive(haveKeyNode_2, true);
  hr::SetActive(adsGetKeyBtn, false);
  hr::SetActive(cancelGetKeyBtn, false);
  hr::SetActive(continueBtn, false);
}

void OpenBoxUIController::OnBoxClick(int boxIndex) {
  // A box that is not there would take a key and pay coins for nothing.
  if (boxIndex < 0 || boxIndex >= kBoxCount) return;
  if (nowKeyCount <= 0) return;
  // A box is listed from the tap on, not from its reveal, so a second tap while it is still
  // opening is ignored too and takes no second key.
  if (std::find(openBoxIndex.begin(), openBoxIndex.end(), boxIndex) != openBoxIndex.end()) return;
  PlayOpenSound();
  // The key is taken at once, before the box has finished opening.
  openBoxIndex.push_back(boxIndex);
  nowKeyCount -= 1;
  OpenBox(boxIndex);
}

void OpenBoxUIController::PlayOpenSound() {
  // A clip that failed to load is tried again at the next tap.
  if (!openSound) openSound = hr::Assets::Load<hr::AudioClip>(kOpenSoundPath);
  if (UIPlaySoundManager* player = UIPlaySoundManager::Instance.get())
    player->PlaySound(openSound, kOpenSoundVolume, kOpenSoundPitch);
}

void OpenBoxUIController::OpenBox(int boxIndex) {
  hr::Image* box = At(boxImage, boxIndex);
  // With no image there is nothing to animate, but the key is already spent, so the reward is
  // given at once.
  if (!box) {
    RevealBox(boxIndex);
    return;
  }
  // Both callbacks run after this method has returned, when the box or the room may be gone. They
  // hold Refs and ask again instead of keeping raw pointers.
  const hr::Ref<hr::Image> boxRef(*box);
  const hr::Ref<OpenBoxUIController> self(*this);
  // Two tweens follow each other: the punch for 0.5 seconds, then the opened sprite with a colour
  // change of 0.2 seconds. RevealBox runs only at the end of the second, about 0.7 seconds after
  // the tap, so several boxes tapped quickly can be on their way at the same time.
  PunchInLayout(box->sceneObject(), kPunchOffset, kPunchSeconds, kPunchVibrato, kPunchElasticity)
      .SetEase(hr::Ease::InQuad)
      .OnComplete([self, boxRef, boxIndex] {
        hr::Image* opened = boxRef.get();
        if (!opened) return;
        opened->sprite = Sprite(kOpeningBoxSprite);
        hr::Tweens::Instance()
            .ColorTo(*opened, hr::colors::kWhite, kOpenColourSeconds)
            .OnComplete([self, boxIndex] {
              if (OpenBoxUIController* room = self.get()) room->RevealBox(boxIndex);
            });
      });
}

// The one step that gives a box's reward. OnBoxClick lets each box through once per visit, and
// that is what keeps a reward from being paid twice; this method does not check it again.
void OpenBoxUIController::RevealBox(int boxIndex) {
  SetShown(At(boxImage, boxIndex), false);
  SetShown(At(openLightImages, boxIndex), true);
  if (hr::Image* background = At(rewardBgImages, boxIndex))
    background->sprite = Sprite(kRewardBgOpenSprite);
  SetShown(At(rewardObjs, boxIndex), true);
  // The box index is drawn even without a skin, so the id has to be tested as well: with id 0 and
  // box 4 drawn, box 4 pays coins like the others.
  if (itemRewardId != 0 && boxIndex == itemRewardBoxIndex)
    PutSkin(boxIndex);
  else
    PutCoins(boxIndex);
  RefreshKeys();
  ShowKeyState();
}

void OpenBoxUIController::PutSkin(int boxIndex) {
  // A skin has no amount, and the text may still hold the number of coins from an earlier visit.
  if (hr::Text* amount = At(coinRewardNumTexts, boxIndex)) amount->text.clear();
  if (hr::Image* icon = At(rewardObjs, boxIndex)) {
    icon->sprite = Sprite(kSkinSpritePath + std::to_string(itemRewardId));
    Place(*icon, glm::vec2(0.0f), kSkinIconSize);
  }
  // Won, not worn: the player equips it in the store.
  UserDataPrefs::UnlockItem(itemRewardId);
}

void OpenBoxUIController::PutCoins(int boxIndex) {
  if (hr::Image* icon = At(rewardObjs, boxIndex)) {
    // Size and place are set each time, because an earlier visit may have left this icon centred
    // and enlarged for a skin.
    Place(*icon, kCoinIconPosition, kCoinIconSize);
    icon->sprite = Sprite(kCoinSprite);
  }
  // The draw is 1 to 40, so a box pays 5 to 200 coins in steps of 5; a draw of 17 pays 85.
  const int coins = kCoinStep * hr::Random::Range(kCoinDrawMin, kCoinDrawEnd);
  if (hr::Text* amount = At(coinRewardNumTexts, boxIndex)) amount->text = std::to_string(coins);
  UserDataPrefs::AddCoin(coins);
}

void OpenBoxUIController::RefreshKeys() {
  // Keys fill the row from the front: with two keys, images 0 and 1 show a held key and the rest a
  // missing one. Keys beyond the length of the row are not shown but still count.
  for (std::size_t i = 0; i < keyCountImage.size(); ++i)
    if (hr::Image* key = keyCountImage[i].get())
      key->sprite = Sprite(static_cast<int>(i) < nowKeyCount ? kKeyHeldSprite : kKeyMissingSprite);
}

void OpenBoxUIController::ShowKeyState() {
  // Counts tapped boxes, including those still opening. While keys and closed boxes both remain,
  // neither branch below runs and the buttons stay as they are.
  const int opened = static_cast<int>(openBoxIndex.size());
  // Checked at every reveal: after quick taps that used the last key, the way out shows at the
  // first reveal while other boxes are still opening.
  if (opened < kBoxCount && nowKeyCount <= 0) {
    hr::SetActive(haveKeyNode_1, false);
    hr::SetActive(haveKeyNode_2, false);
    hr::SetActive(adsGetKeyBtn, true);
    hr::SetActive(cancelGetKeyBtn, true);
    hr::SetActive(continueBtn, false);
  }
  // Being done outranks being out of keys: when the ninth box took the last key, no advertisement
  // is offered, since there is no box left to open.
  if (opened >= kBoxCount) {
    hr::SetActive(haveKeyNode_1, false);
    hr::SetActive(haveKeyNode_2, false);
    hr::SetActive(adsGetKeyBtn, false);
    hr::SetActive(cancelGetKeyBtn, false);
    hr::SetActive(continueBtn, true);
  }
}

void OpenBoxUIController::OnAdsBtnClick() {
  ShowAds(AdsType::GetKey);
}

void OpenBoxUIController::OnFinishWatchAds(AdsType adsType) {
  if (adsType != AdsType::GetKey) return;
  // Takes back what ShowKeyState did when the keys ran out. The opened boxes stay listed, so the
  // new keys fit only the closed ones: after three boxes, six are left to choose from.
  nowKeyCount = kKeysPerAdvertisement;
  RefreshKeys();
  hr::SetActive(haveKeyNode_1, true);
  hr::SetActive(haveKeyNode_2, true);
  hr::SetActive(adsGetKeyBtn, false);
  hr::SetActive(cancelGetKeyBtn, false);
  hr::SetActive(continueBtn, false);
}

// Serves both the cancel and the continue button. The result controller hides the screens and
// moves on to the next level; without one, the tap does nothing.
void OpenBoxUIController::BackGame() {
  if (InGameUIController* results = InGameUIController::Instance.get()) results->OnEnterNextLevel();
}

void OpenBoxUIController::InTest() {
  const hr::Ref<OpenBoxUIController> self(*this);
  PunchInLayout(sceneObject(), kPunchOffset, kTestPunchSeconds, kPunchVibrato, kPunchElasticity)
      .SetEase(hr::Ease::InQuad)
      .OnComplete([self] {
        OpenBoxUIController* room = self.get();
        hr::Image* background = room ? At(room->rewardBgImages, 0) : nullptr;
        if (!background) return;
        background->sprite = Sprite(kOpeningBoxSprite);
        hr::Tweens::Instance()
            .ColorTo(*background, hr::colors::kWhite, kTestColourSeconds)
            .SetDelay(kTestColourDelay);
      });
}
