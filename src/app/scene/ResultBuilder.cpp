// SPDX-License-Identifier: MIT
#include "app/scene/ResultBuilder.h"

#include <string>

#include "app/scene/ScreenKit.h"
#include "platform/engine/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "ui/GameProgress.h"
#include "ui/InGameUIController.h"
#include "ui/OpenBoxUIController.h"
#include "ui/TextAddOne.h"
#include "ui/UnlockPage.h"

namespace app {

namespace {

using Style = ScreenKit::Style;

// Canvas units, measured from the bottom centre of the canvas unless said otherwise.
constexpr float kRewardY = 1330.0f;
constexpr glm::vec2 kRewardSize{440.0f, 460.0f};
constexpr glm::vec2 kRewardIconSize{300.0f, 300.0f};
constexpr float kResultKeysY = 1000.0f;
constexpr float kKeySpacing = 150.0f;
constexpr glm::vec2 kKeySize{120.0f, 120.0f};
constexpr glm::vec2 kButtonCoinSize{84.0f, 84.0f};
constexpr float kUnlockImageY = 1180.0f;
constexpr glm::vec2 kUnlockImageSize{460.0f, 460.0f};
constexpr float kHintY = 860.0f;
constexpr float kPrizeLabelY = 1610.0f;
constexpr float kPrizeY = 1510.0f;
constexpr glm::vec2 kPrizeSize{120.0f, 120.0f};
constexpr float kGridTopRowY = 1270.0f;
constexpr float kGridSpacing = 290.0f;
constexpr glm::vec2 kCellSize{270.0f, 270.0f};
constexpr glm::vec2 kGlowSize{300.0f, 300.0f};
constexpr float kChestKeysY = 470.0f;
constexpr glm::vec2 kChestKeySize{100.0f, 100.0f};
constexpr float kChestHintY = 330.0f;
constexpr glm::vec2 kUnlockCardSize{760.0f, 860.0f};
constexpr glm::vec2 kProgressSize{220.0f, 220.0f};
constexpr float kFloatingTextY = 1380.0f;

constexpr hr::Color kFillOverlay{1.0f, 0.85f, 0.2f, 0.45f};
constexpr hr::Color kGlowColor{1.0f, 0.9f, 0.35f, 0.55f};
constexpr hr::Color kKeyRowColor{0.0f, 0.0f, 0.0f, 0.35f};
constexpr hr::Color kOutlineColor{0.1f, 0.6f, 0.2f, 1.0f};

std::string Indexed(const char* field, int index) {
  return field + std::to_string(index);
}

glm::vec2 RowPosition(int index, int count, float spacing, float y) {
  return {spacing * (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f), y};
}

// A reward button: coin icon, amount and rate instead of a caption.
void RewardFace(ScreenKit& kit, hr::Button& button, hr::Ref<hr::Text>& count,
                hr::Ref<hr::Text>& rate, const char* countName, const char* rateName,
                hr::Color textColor) {
  hr::GameObject& face = button.gameObject();
  kit.Icon(std::string(countName) + "Coin", face,
           {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, kButtonCoinSize, {36.0f, 0.0f}},
           OpenBoxUIController::kCoinSprite);
  count = hr::Ref<hr::Text>(kit.Label(countName, face,
                                      Layout::Centred({-20.0f, 0.0f}, {260.0f, 120.0f}), "0",
                                      ScreenKit::kLabelFontSize, textColor));
  rate = hr::Ref<hr::Text>(kit.Label(
      rateName, face, {{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {170.0f, 120.0f}, {-30.0f, 0.0f}},
      "X1", ScreenKit::kLabelFontSize, textColor));
}

void BuildWin(ScreenKit& kit, hr::GameObject& root, InGameUIController& results) {
  hr::GameObject& win = kit.Panel("winNode", root, "LEVEL PASSED", ScreenKit::kGoldText);
  results.winNode = hr::Ref<hr::GameObject>(win);

  hr::GameObject& reward =
      kit.Element("rewardNode", win, Layout::FromBottom({0.0f, kRewardY}, kRewardSize));
  results.rewardNode = hr::Ref<hr::GameObject>(reward);
  kit.Picture(reward, ScreenKit::kCardColor);
  results.bgRewardImage = hr::Ref<hr::Image>(
      kit.Icon("bgRewardImage", reward, Layout::Centred({0.0f, 40.0f}, kRewardIconSize), ""));
  hr::Image& fill = kit.Picture(
      kit.Element("fillRewardImage", reward, Layout::Centred({0.0f, 40.0f}, kRewardIconSize)),
      kFillOverlay);
  fill.type = hr::ImageType::Filled;
  fill.fillMethod = hr::FillMethod::Vertical;
  fill.setFillAmount(0.0f);
  results.fillRewardImage = hr::Ref<hr::Image>(fill);
  results.fillText = hr::Ref<hr::Text>(kit.Label("fillText", reward,
                                                 Layout::Centred({0.0f, -170.0f}, {400.0f, 90.0f}),
                                                 "0%", ScreenKit::kLabelFontSize));

  for (int i = 0; i < ResultBuilder::kResultKeyIcons; ++i)
    results.resultImages.emplace_back(kit.Icon(
        Indexed("resultImages", i), win,
        Layout::FromBottom(
            RowPosition(i, ResultBuilder::kResultKeyIcons, kKeySpacing, kResultKeysY), kKeySize),
        InGameUIController::kKeyMissingSprite));

  hr::Button& ads =
      kit.Button("adsGetBtn", win,
                 Layout::FromBottom({0.0f, ScreenKit::kUpperButtonY}, ScreenKit::kButtonSize),
                 Style::Advertisement, "");
  results.adsGetBtn = hr::Ref<hr::Button>(ads);
  RewardFace(kit, ads, results.adsGetCountText, results.rateRedoubleText, "adsGetCountText",
             "rateRedoubleText", hr::colors::kWhite);
  hr::Button& plain =
      kit.Button("nomalGetBtn", win,
                 Layout::FromBottom({0.0f, ScreenKit::kLowerButtonY}, ScreenKit::kButtonSize),
                 Style::Secondary, "");
  results.nomalGetBtn = hr::Ref<hr::Button>(plain);
  RewardFace(kit, plain, results.nomalCountText, results.rateText, "nomalCountText", "rateText",
             ScreenKit::kDarkText);
}

void BuildUnlock(ScreenKit& kit, hr::GameObject& root, InGameUIController& results) {
  hr::GameObject& unlock = kit.Panel("unlockNewItemNode", root, "NEW SKIN!", ScreenKit::kGoldText);
  results.unlockNewItemNode = hr::Ref<hr::GameObject>(unlock);
  results.unlockImage = hr::Ref<hr::Image>(kit.Icon(
      "unlockImage", unlock, Layout::FromBottom({0.0f, kUnlockImageY}, kUnlockImageSize), ""));
  kit.Label("unlockNewItemHint", unlock, Layout::FromBottom({0.0f, kHintY}, {1000.0f, 90.0f}),
            "Watch an ad to wear it now", ScreenKit::kSmallFontSize);
  results.unlockAdsBtn = hr::Ref<hr::Button>(
      kit.Button("unlockAdsBtn", unlock,
                 Layout::FromBottom({0.0f, ScreenKit::kUpperButtonY}, ScreenKit::kButtonSize),
                 Style::Advertisement, "UNLOCK"));
  results.loseUnlockBtn = hr::Ref<hr::Button>(
      kit.Button("loseUnlockBtn", unlock,
                 Layout::FromBottom({0.0f, ScreenKit::kLowerButtonY}, ScreenKit::kButtonSize),
                 Style::Secondary, "NO, THANKS"));
}

void BuildChestCell(ScreenKit& kit, hr::GameObject& room, OpenBoxUIController& chest, int i) {
  const int row = i / 3, column = i % 3;
  const glm::vec2 at{kGridSpacing * static_cast<float>(column - 1),
                     kGridTopRowY - kGridSpacing * static_cast<float>(row)};
  hr::Image& background =
      kit.Icon(Indexed("rewardBgImages", i), room, Layout::FromBottom(at, kCellSize),
               OpenBoxUIController::kRewardBgClosedSprite);
  chest.rewardBgImages.emplace_back(background);
  hr::GameObject& cell = background.gameObject();
  chest.openLightImages.emplace_back(
      kit.Picture(kit.Element(Indexed("openLightImages", i), cell, Layout::Centred({}, kGlowSize)),
                  kGlowColor));
  hr::Image& reward = kit.Icon(
      Indexed("rewardObjs", i), cell,
      Layout::Centred(OpenBoxUIController::kCoinIconPosition, OpenBoxUIController::kCoinIconSize),
      OpenBoxUIController::kCoinSprite);
  chest.rewardObjs.emplace_back(reward);
  chest.coinRewardNumTexts.emplace_back(
      kit.Label(Indexed("coinRewardNumTexts", i), reward.gameObject(),
                // Above the coin, which sits low in the cell.
                {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}, {240.0f, 70.0f}, {0.0f, 6.0f}}, "",
                ScreenKit::kLabelFontSize, ScreenKit::kDarkText));
  hr::Image& box = kit.Icon(Indexed("boxImage", i), cell, Layout::FullScreen(),
                            OpenBoxUIController::kClosedBoxSprite);
  box.raycastTarget = true;
  box.gameObject().AddComponent<hr::Button>().onClick.AddListener(
      chest, [room = hr::Ref<OpenBoxUIController>(chest), i] {
        if (OpenBoxUIController* c = room.get()) c->OnBoxClick(i);
      });
  chest.boxImage.emplace_back(box);
}

OpenBoxUIController& BuildChest(ScreenKit& kit, hr::GameObject& root, InGameUIController& results) {
  hr::GameObject& room = kit.Panel("openBoxNode", root, "OPEN THE CHESTS", ScreenKit::kGoldText);
  results.openBoxNode = hr::Ref<hr::GameObject>(room);
  OpenBoxUIController& chest = room.AddComponent<OpenBoxUIController>();
  kit.Label("finalRewardLabel", room, Layout::FromBottom({0.0f, kPrizeLabelY}, {600.0f, 60.0f}),
            "GRAND PRIZE", ScreenKit::kSmallFontSize);
  chest.finalRewardImage = hr::Ref<hr::Image>(
      kit.Icon("finalRewardImage", room, Layout::FromBottom({0.0f, kPrizeY}, kPrizeSize),
               OpenBoxUIController::kCoinSprite));
  for (int i = 0; i < OpenBoxUIController::kBoxCount; ++i) BuildChestCell(kit, room, chest, i);

  hr::GameObject& keys =
      kit.Element("haveKeyNode_2", room,
                  Layout::FromBottom({0.0f, kChestKeysY},
                                     {kKeySpacing * ResultBuilder::kChestKeyIcons, 130.0f}));
  kit.Picture(keys, kKeyRowColor);
  chest.haveKeyNode_2 = hr::Ref<hr::GameObject>(keys);
  for (int i = 0; i < ResultBuilder::kChestKeyIcons; ++i)
    chest.keyCountImage.emplace_back(
        kit.Icon(Indexed("keyCountImage", i), keys,
                 Layout::Centred(RowPosition(i, ResultBuilder::kChestKeyIcons, kKeySpacing, 0.0f),
                                 kChestKeySize),
                 OpenBoxUIController::kKeyHeldSprite));
  chest.haveKeyNode_1 = hr::Ref<hr::GameObject>(
      kit.Label("haveKeyNode_1", room, Layout::FromBottom({0.0f, kChestHintY}, {1000.0f, 80.0f}),
                "Tap a chest to open it", ScreenKit::kSmallFontSize)
          .gameObject());
  const Layout upper = Layout::FromBottom({0.0f, ScreenKit::kUpperButtonY}, ScreenKit::kButtonSize);
  chest.adsGetKeyBtn =
      hr::Ref<hr::Button>(kit.Button("adsGetKeyBtn", room, upper, Style::Advertisement, "+3 KEYS"));
  chest.continueBtn =
      hr::Ref<hr::Button>(kit.Button("continueBtn", room, upper, Style::Primary, "CONTINUE"));
  chest.cancelGetKeyBtn = hr::Ref<hr::Button>(
      kit.Button("cancelGetKeyBtn", room,
                 Layout::FromBottom({0.0f, ScreenKit::kLowerButtonY}, ScreenKit::kButtonSize),
                 Style::Secondary, "NO, THANKS"));
  results.adsGetKeyBtn = chest.adsGetKeyBtn;
  results.backKeyBtn = chest.cancelGetKeyBtn;
  return chest;
}

void BuildFail(ScreenKit& kit, hr::GameObject& root, InGameUIController& results) {
  hr::GameObject& fail = kit.Panel("failNode", root, "LEVEL FAILED", ScreenKit::kFailText);
  results.failNode = hr::Ref<hr::GameObject>(fail);
  kit.Label("failNodeHint", fail, Layout::FromBottom({0.0f, kUnlockImageY}, {1000.0f, 100.0f}),
            "The rival got there first", ScreenKit::kLabelFontSize);
  results.failSkipBtn = hr::Ref<hr::Button>(
      kit.Button("failSkipBtn", fail,
                 Layout::FromBottom({0.0f, ScreenKit::kUpperButtonY}, ScreenKit::kButtonSize),
                 Style::Advertisement, "SKIP LEVEL"));
  results.backSkipBtn = hr::Ref<hr::Button>(
      kit.Button("backSkipBtn", fail,
                 Layout::FromBottom({0.0f, ScreenKit::kLowerButtonY}, ScreenKit::kButtonSize),
                 Style::Secondary, "TRY AGAIN"));
}

UnlockPage& BuildUnlockPage(ScreenKit& kit, hr::GameObject& canvas) {
  hr::GameObject& page = kit.Element("Unlock", canvas, Layout::FullScreen());
  kit.Picture(page, ScreenKit::kDimColor, true);
  hr::GameObject& card = kit.Element("UnlockCard", page, Layout::Centred({}, kUnlockCardSize));
  kit.Picture(card, ScreenKit::kCardColor);
  kit.Label("UnlockTitle", card,
            {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {700.0f, 120.0f}, {0.0f, -30.0f}},
            "SKIN UNLOCKED", ScreenKit::kLabelFontSize, ScreenKit::kGoldText);
  UnlockPage& unlock = page.AddComponent<UnlockPage>();
  unlock.Icon = hr::Ref<hr::Image>(
      kit.Icon("Icon", card, Layout::Centred({0.0f, 40.0f}, {420.0f, 420.0f}), ""));
  unlock.animator = hr::Ref<hr::Animator>(page.AddComponent<hr::Animator>());
  hr::Button& close =
      kit.Button("UnlockCloseBtn", card,
                 {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {400.0f, 130.0f}, {0.0f, 40.0f}},
                 Style::Primary, "OK");
  close.onClick.AddListener(unlock, [ref = hr::Ref<UnlockPage>(unlock)] {
    if (UnlockPage* p = ref.get()) p->CloseAdvance();
  });
  page.SetActive(false);
  return unlock;
}

GameProgress& BuildProgress(ScreenKit& kit, hr::GameObject& canvas) {
  hr::GameObject& widget =
      kit.Element("GameProgress", canvas, Layout::FromBottom({0.0f, kRewardY}, kProgressSize));
  GameProgress& progress = widget.AddComponent<GameProgress>();
  progress.Background =
      hr::Ref<hr::Image>(kit.Icon("Background", widget, Layout::FullScreen(), ""));
  hr::Image& icon = kit.Icon("IconSelf", widget, Layout::FullScreen(), "");
  icon.type = hr::ImageType::Filled;
  icon.fillMethod = hr::FillMethod::Vertical;
  progress.IconSelf = hr::Ref<hr::Image>(icon);
  progress.Progress = hr::Ref<hr::Text>(
      kit.Label("Progress", widget,
                {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}, {300.0f, 80.0f}, {0.0f, -10.0f}}, "0%",
                ScreenKit::kLabelFontSize));
  // A widget for a screen that shows the level controller's skin progress; none does yet.
  widget.SetActive(false);
  return progress;
}

TextAddOne& BuildFloatingText(ScreenKit& kit, hr::GameObject& canvas) {
  hr::Text& text =
      kit.Label("TextAddOne", canvas, Layout::FromBottom({0.0f, kFloatingTextY}, {800.0f, 160.0f}),
                "", ScreenKit::kTitleFontSize);
  auto& outline = text.gameObject().AddComponent<hr::Outline>();
  outline.effectColor = kOutlineColor;
  outline.effectDistance = {3.0f, -3.0f};
  return text.gameObject().AddComponent<TextAddOne>();
}

}  // namespace

ResultBuilder::Built ResultBuilder::Build(hr::GameObject& canvas) {
  ScreenKit kit(engine_);
  Built built;
  hr::GameObject& root = kit.Element("InGameUIController", canvas, Layout::FullScreen());
  InGameUIController& results = root.AddComponent<InGameUIController>();
  built.results = hr::Ref<InGameUIController>(results);
  BuildWin(kit, root, results);
  BuildUnlock(kit, root, results);
  OpenBoxUIController& chest = BuildChest(kit, root, results);
  built.chest = hr::Ref<OpenBoxUIController>(chest);
  // The chest room registers at creation, before the result screens first open it.
  chest.gameObject().SetActive(true);
  built.hideOnceAwake.emplace_back(chest.gameObject());
  BuildFail(kit, root, results);
  built.unlockPage = hr::Ref<UnlockPage>(BuildUnlockPage(kit, canvas));
  built.progress = hr::Ref<GameProgress>(BuildProgress(kit, canvas));
  built.floatingText = hr::Ref<TextAddOne>(BuildFloatingText(kit, canvas));
  return built;
}

}  // namespace app
