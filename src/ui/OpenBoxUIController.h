// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "common/AdsType.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/RewardScreenRegistration.h"

namespace hr {
struct AudioClip;
}

// The chest room after a win with keys: nine boxes, each opened with one key, paying coins or,
// in one box drawn per visit, a legendary skin not yet owned. Out of keys, an advertisement
// gives three more; once all nine are open only the continue button is left.
class OpenBoxUIController final : public hr::Behaviour<OpenBoxUIController> {
 public:
  static constexpr int kBoxCount = 9;
  static constexpr int kKeysPerAdvertisement = 3;  // set, not added
  static constexpr int kCoinStep = 5;              // a box pays kCoinStep x [1, 41)
  static constexpr int kCoinDrawMin = 1;
  static constexpr int kCoinDrawEnd = 41;
  static constexpr glm::vec3 kPunchOffset{10.0f, 0.0f, 0.0f};  // canvas units
  static constexpr float kPunchSeconds = 0.5f;
  static constexpr int kPunchVibrato = 10;
  static constexpr float kPunchElasticity = 1.0f;
  static constexpr float kOpenColourSeconds = 0.2f;
  static constexpr glm::vec2 kSkinIconSize{180.0f, 180.0f};  // canvas units, at the centre
  static constexpr glm::vec2 kCoinIconSize{100.0f, 100.0f};
  static constexpr glm::vec2 kCoinIconPosition{0.0f, -34.0f};  // below the centre
  static constexpr float kOpenSoundVolume = 1.0f;
  static constexpr float kOpenSoundPitch = 1.0f;
  static constexpr const char* kClosedBoxSprite = "Textures/NewUI/Chest_Close";
  static constexpr const char* kOpeningBoxSprite = "Textures/NewUI/Chest_Open";
  static constexpr const char* kRewardBgClosedSprite = "Textures/NewUI/Chest_Bg";
  static constexpr const char* kRewardBgOpenSprite = "Textures/NewUI/Case Chest Unlock";
  static constexpr const char* kCoinSprite = "Textures/NewUI/Gem";
  static constexpr const char* kSkinSpritePath = "Textures/Caps/Skin_";
  static constexpr const char* kKeyHeldSprite = "Textures/NewUI/Key2";
  static constexpr const char* kKeyMissingSprite = "Textures/NewUI/GreyKey";
  static constexpr const char* kOpenSoundPath = "Sound/UI/Open Box";

  static inline hr::Ref<OpenBoxUIController> Instance;

  std::vector<hr::Ref<hr::Image>> openLightImages;
  std::vector<hr::Ref<hr::Image>> boxImage;
  std::vector<hr::Ref<hr::Image>> keyCountImage;
  std::vector<hr::Ref<hr::Image>> rewardBgImages;
  std::vector<hr::Ref<hr::Image>> rewardObjs;
  std::vector<hr::Ref<hr::Text>> coinRewardNumTexts;
  hr::Ref<hr::SceneObject> haveKeyNode_1;
  hr::Ref<hr::SceneObject> haveKeyNode_2;
  hr::Ref<hr::Button> adsGetKeyBtn;
  hr::Ref<hr::Button> cancelGetKeyBtn;
  hr::Ref<hr::Button> continueBtn;
  int nowKeyCount = 0;  // set by the result screens before OnInitBox
  hr::Ref<hr::Image> finalRewardImage;

  // A new visit with nowKeyCount keys.
  void OnInitBox();
  // A tap on box boxIndex (0 to 8); ignored without a key or on an open box.
  void OnBoxClick(int boxIndex);
  void OnAdsBtnClick();
  void OnFinishWatchAds(AdsType adsType);
  void BackGame();

  // The private state, for the state dump.
  const std::vector<int>& OpenBoxIndex() const { return openBoxIndex; }
  int ItemRewardId() const { return itemRewardId; }
  int ItemRewardBoxIndex() const { return itemRewardBoxIndex; }

  void OnCreate() override;  // registers, unless a live chest room already has
  void OnDestroyed() override;
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  void PlayOpenSound();
  void OpenBox(int boxIndex);
  void RevealBox(int boxIndex);
  void PutSkin(int boxIndex);
  void PutCoins(int boxIndex);
  void RefreshKeys();
  void ShowKeyState();
  void InTest();

  std::vector<int> openBoxIndex;
  int itemRewardId = 0;
  int itemRewardBoxIndex = 0;
  std::shared_ptr<hr::AudioClip> openSound;
  RewardScreenRegistration<OpenBoxUIController> registration_;
};
