// SPDX-License-Identifier: MIT
#include "app/scene/ResultBuilder.h"

#include <string>

#include "app/scene/UiKit.h"
#include "platform/engine/AnimationController.h"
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

// Canvas units, measured from the bottom centre of the canvas unless said otherwise.
constexpr glm::vec2 kButtonSize{600.0f, 150.0f};
// The two button centres are 190 apart and the buttons are 150 high, so they span 395 to 545 and
// 205 to 355 with a gap of 40. Raise the height or move one of them and the other has to follow.
constexpr float kUpperButtonY = 470.0f;  // the screen's main button
constexpr float kLowerButtonY = 280.0f;  // the way on without an advertisement
constexpr float kCardInset = 40.0f;      // from the canvas edges and the banner strip
// Shared by the win screen's reward panel and the GameProgress widget, so a change moves both. The
// panel spans 1100 to 1560, which leaves 40 above the row of keys centred at 1000.
constexpr float kRewardY = 1330.0f;
constexpr glm::vec2 kRewardSize{440.0f, 460.0f};
constexpr glm::vec2 kRewardIconSize{300.0f, 300.0f};
constexpr float kResultKeysY = 1000.0f;
constexpr float kKeySpacing = 150.0f;
constexpr glm::vec2 kKeySize{120.0f, 120.0f};
constexpr glm::vec2 kButtonCoinSize{84.0f, 84.0f};
constexpr int kRateFont = 64;
// Places the fail screen's hint as well as the new skin's picture; moving one moves the other.
constexpr float kUnlockImageY = 1180.0f;
constexpr glm::vec2 kUnlockImageSize{460.0f, 460.0f};
constexpr float kHintY = 860.0f;
constexpr float kPrizeLabelY = 1620.0f;
constexpr float kPrizeY = 1520.0f;
constexpr glm::vec2 kPrizeSize{120.0f, 120.0f};
// The first three rows of cells are centred at 1270, 980 and 690. Cells of 270 at a spacing of 290
// leave gaps of 20, and the third row ends at 555, just above the key row's top edge at 535.
constexpr float kGridTopRowY = 1270.0f;
constexpr float kGridSpacing = 290.0f;
constexpr glm::vec2 kCellSize{270.0f, 270.0f};
// Larger than the cell by 30, so the glow shows as a rim of 15 on each side of it.
constexpr glm::vec2 kGlowSize{300.0f, 300.0f};
// The same height as kUpperButtonY: the key row and the chest room's upper buttons take the same
// place on the screen.
constexpr float kChestKeysY = 470.0f;
constexpr glm::vec2 kChestKeySize{100.0f, 100.0f};
constexpr float kChestHintY = 330.0f;
constexpr glm::vec2 kUnlockCardSize{760.0f, 860.0f};
constexpr glm::vec2 kProgressSize{220.0f, 220.0f};
constexpr float kFloatingTextY = 1380.0f;
constexpr glm::vec2 kBadgeSize{96.0f, 64.0f};
constexpr glm::vec2 kBadgeOffset{-10.0f, 40.0f};  // standing out above the upper-right corner

constexpr hr::Color kFillOverlay{1.0f, 0.85f, 0.2f, 0.45f};
constexpr hr::Color kGlowColor{1.0f, 0.9f, 0.35f, 0.55f};
constexpr hr::Color kKeyRowColor{0.0f, 0.0f, 0.0f, 0.35f};
constexpr hr::Color kOutlineColor{0.1f, 0.6f, 0.2f, 1.0f};
constexpr hr::Color kBadgeColor{0.55f, 0.2f, 0.85f, 1.0f};
constexpr hr::Color kFailColor{1.0f, 0.3f, 0.25f, 1.0f};

// Anchored to the parent's bottom centre with the pivot in the middle, so `position` is the
// element's centre and not its lower edge: y 470 with a height of 150 covers 395 to 545.
Layout FromBottom(glm::vec2 position, glm::vec2 size) {
  return {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, size, position};
}
// Offsets run from the parent's centre to the element's centre, y up, so a negative y lies in the
// parent's lower half.
Layout Centred(glm::vec2 position, glm::vec2 size) {
  return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position};
}

// Gives array entries their object names, for example "boxImage" and 4 make "boxImage4".
std::string Indexed(const char* field, int index) {
  return field + std::to_string(index);
}

// Centres a row of `count` elements on x = 0 by shifting each index by half of the last one. Three
// at a spacing of 150 land on -150, 0 and 150; two land on -75 and 75, so even counts work too.
glm::vec2 RowPosition(int index, int count, float spacing, float y) {
  return {spacing * (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f), y};
}

// An image with the sprite at `path`; an empty path leaves it for the screen to fill.
hr::Image& Icon(UiKit& kit, const std::string& name, hr::SceneObject& parent, const Layout& layout,
                const std::string& path) {
  // The element is made in either case, so the caller gets an image to store even while there is
  // no sprite; until the screen sets one, that image is plain white.
  hr::SceneObject& object = kit.Element(name, parent, layout);
  return path.empty() ? kit.Picture(object, hr::colors::kWhite, false)
                      : kit.SpriteImage(object, path);
}

// A full-screen screen: a dim that shields the run, a card above the banner strip with the
// title along its top, and the screen's elements placed on the canvas over both. Built hidden.
hr::SceneObject& Screen(UiKit& kit, const std::string& name, hr::SceneObject& parent,
                        std::string title) {
  hr::SceneObject& screen = kit.Backdrop(name, parent);
  // The card stretches with the canvas, so its size is what is taken off the canvas and its
  // position is the shift of its centre. With a strip of 160, `bottom` is 200, the height shrinks
  // by 240 and the centre rises by 80: on a canvas 1920 high the card spans 200 to 1880, clear of
  // the strip below and 40 short of the top.
  const float bottom = UiKit::BannerStrip() + kCardInset;
  const Layout card{{0.0f, 0.0f},
                    {1.0f, 1.0f},
                    {0.5f, 0.5f},
                    {-2.0f * kCardInset, -(bottom + kCardInset)},
                    {0.0f, (bottom - kCardInset) / 2}};
  kit.Panel(name + "Card", screen, card, std::move(title));
  // Returns the full-screen object and not the card, so callers measure from the canvas's bottom
  // edge, and whatever they add comes after the card and draws over it.
  screen.SetActive(false);
  return screen;
}

// The advertisement style: the primary face with its badge.
hr::Button& AdButton(UiKit& kit, const std::string& name, hr::SceneObject& parent,
                     const Layout& layout, std::string caption) {
  hr::Button& button =
      kit.StyledButton(name, parent, layout, ButtonStyle::Primary, std::move(caption));
  // A child of the button, so it moves, shows and hides with it. Pinned by its own upper-right
  // corner, it rises 40 above the button's top edge and overlaps the face by the other 24 of its
  // height.
  hr::SceneObject& badge =
      kit.Element(name + "AdBadge", button.sceneObject(),
                  {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, kBadgeSize, kBadgeOffset});
  kit.Picture(badge, kBadgeColor, false);
  kit.Label(name + "AdBadgeLabel", badge, kFullScreen, "AD", UiKit::kSmallFont);
  return button;
}

// A reward button: coin icon, amount and rate instead of a caption.
void RewardFace(UiKit& kit, hr::Button& button, hr::Ref<hr::Text>& count, hr::Ref<hr::Text>& rate,
                const std::string& countName, const std::string& rateName) {
  // Fills `count` and `rate` for the caller, which passes the controller's own fields. The button
  // must have an empty caption, since these parts lie across its face: on a width of 600 the coin
  // takes 36 to 120, the count's box 150 to 410 and the rate's 400 to 570.
  hr::SceneObject& face = button.sceneObject();
  Icon(kit, countName + "Coin", face,
       {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, kButtonCoinSize, {36.0f, 0.0f}},
       OpenBoxUIController::kCoinSprite);
  // The "0" here and the "X1" below are only starting texts; the controller reaches both labels
  // through the references stored here.
  count = hr::Ref<hr::Text>(kit.Label(countName, face, Centred({-20.0f, 0.0f}, {260.0f, 120.0f}),
                                      "0", UiKit::kLabelFont));
  // White, ringed in ink: gold on the warm and the slate faces alike was hard to make out.
  hr::Text& rateLabel = kit.Label(
      rateName, face, {{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {170.0f, 120.0f}, {-30.0f, 0.0f}},
      "X1", kRateFont);
  auto& ring = rateLabel.sceneObject().Add<hr::Outline>();
  ring.effectColor = UiKit::kInk;
  ring.effectDistance = {4.0f, -4.0f};
  rate = hr::Ref<hr::Text>(rateLabel);
}

// Builds the win screen and fills the controller's fields for it: the reward that fills up, the
// row of keys and the two ways to collect the coins. The reward's icon and the amounts are left
// blank or at a starting value for the controller to set.
void BuildWin(UiKit& kit, hr::SceneObject& root, InGameUIController& results) {
  hr::SceneObject& win = Screen(kit, "winNode", root, "LEVEL PASSED");
  results.winNode = hr::Ref<hr::SceneObject>(win);

  hr::SceneObject& reward =
      kit.Element("rewardNode", win, FromBottom({0.0f, kRewardY}, kRewardSize));
  results.rewardNode = hr::Ref<hr::SceneObject>(reward);
  kit.Picture(reward, UiKit::kPanelInset, false);
  // The icon and the overlay below use the same layout, so that the overlay covers exactly the
  // icon; keep the two in step. Raised by 40, they end at -110 and leave room for the percentage,
  // whose box starts at -125.
  results.bgRewardImage = hr::Ref<hr::Image>(
      Icon(kit, "bgRewardImage", reward, Centred({0.0f, 40.0f}, kRewardIconSize), ""));
  hr::Image& fill =
      kit.Picture(kit.Element("fillRewardImage", reward, Centred({0.0f, 40.0f}, kRewardIconSize)),
                  kFillOverlay, false);
  // Filled vertically and starting from nothing, so the overlay covers a share of the icon that
  // matches the fill amount: 0 shows none of it and 0.5 half of its height.
  fill.type = hr::ImageType::Filled;
  fill.fillMethod = hr::FillMethod::Vertical;
  fill.setFillAmount(0.0f);
  results.fillRewardImage = hr::Ref<hr::Image>(fill);
  results.fillText = hr::Ref<hr::Text>(kit.Label(
      "fillText", reward, Centred({0.0f, -170.0f}, {400.0f, 90.0f}), "0%", UiKit::kLabelFont));

  // Appended from left to right, so an entry's index is also its place in the row. Each key starts
  // with the missing sprite until the controller swaps it.
  for (int i = 0; i < ResultBuilder::kResultKeyIcons; ++i)
    results.resultImages.emplace_back(
        Icon(kit, Indexed("resultImages", i), win,
             FromBottom(RowPosition(i, ResultBuilder::kResultKeyIcons, kKeySpacing, kResultKeysY),
                        kKeySize),
             InGameUIController::kKeyMissingSprite));

  hr::Button& ads =
      AdButton(kit, "adsGetBtn", win, FromBottom({0.0f, kUpperButtonY}, kButtonSize), "");
  // Stored before its face is built, and the face then fills the count and rate fields that belong
  // to this button; the plain button below goes through the same steps with its own pair.
  results.adsGetBtn = hr::Ref<hr::Button>(ads);
  RewardFace(kit, ads, results.adsGetCountText, results.rateRedoubleText, "adsGetCountText",
             "rateRedoubleText");
  hr::Button& plain = kit.StyledButton(
      "nomalGetBtn", win, FromBottom({0.0f, kLowerButtonY}, kButtonSize), ButtonStyle::Secondary);
  results.nomalGetBtn = hr::Ref<hr::Button>(plain);
  RewardFace(kit, plain, results.nomalCountText, results.rateText, "nomalCountText", "rateText");
}

// Builds the offer of a new skin: the picture is left without a sprite for the controller to fill,
// the upper button takes the offer through an advertisement and the lower one declines it.
void BuildUnlock(UiKit& kit, hr::SceneObject& root, InGameUIController& results) {
  hr::SceneObject& unlock = Screen(kit, "unlockNewItemNode", root, "NEW SKIN!");
  results.unlockNewItemNode = hr::Ref<hr::SceneObject>(unlock);
  results.unlockImage = hr::Ref<hr::Image>(
      Icon(kit, "unlockImage", unlock, FromBottom({0.0f, kUnlockImageY}, kUnlockImageSize), ""));
  kit.Label("unlockNewItemHint", unlock, FromBottom({0.0f, kHintY}, {1000.0f, 90.0f}),
            "Watch an ad to wear it now", UiKit::kSmallFont);
  results.unlockAdsBtn = hr::Ref<hr::Button>(AdButton(
      kit, "unlockAdsBtn", unlock, FromBottom({0.0f, kUpperButtonY}, kButtonSize), "UNLOCK"));
  results.loseUnlockBtn = hr::Ref<hr::Button>(
      kit.StyledButton("loseUnlockBtn", unlock, FromBottom({0.0f, kLowerButtonY}, kButtonSize),
                       ButtonStyle::Secondary, "NO, THANKS"));
}

// Builds one chest and appends one entry to each of the controller's per-cell lists. Cells must be
// built in order from 0, since `i` is both the index sent with a tap and the entry's place in
// every list. The children are made from back to front: glow, reward, then the box, which covers
// the whole cell until it is opened.
void BuildChestCell(UiKit& kit, hr::SceneObject& room, OpenBoxUIController& chest, int i) {
  // Three to a row, filled from the top left: cell 5 is in row 1, column 2, which puts it at x
  // 290, y 980.
  const int row = i / 3, column = i % 3;
  const glm::vec2 at{kGridSpacing * static_cast<float>(column - 1),
                     kGridTopRowY - kGridSpacing * static_cast<float>(row)};
  hr::Image& background = Icon(kit, Indexed("rewardBgImages", i), room, FromBottom(at, kCellSize),
                               OpenBoxUIController::kRewardBgClosedSprite);
  chest.rewardBgImages.emplace_back(background);
  hr::SceneObject& cell = background.sceneObject();
  chest.openLightImages.emplace_back(kit.Picture(
      kit.Element(Indexed("openLightImages", i), cell, Centred({}, kGlowSize)), kGlowColor, false));
  hr::Image& reward =
      Icon(kit, Indexed("rewardObjs", i), cell,
           Centred(OpenBoxUIController::kCoinIconPosition, OpenBoxUIController::kCoinIconSize),
           OpenBoxUIController::kCoinSprite);
  chest.rewardObjs.emplace_back(reward);
  // Above the coin, which sits low in the cell.
  chest.coinRewardNumTexts.emplace_back(
      kit.Label(Indexed("coinRewardNumTexts", i), reward.sceneObject(),
                {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}, {240.0f, 70.0f}, {0.0f, 6.0f}}, "",
                UiKit::kLabelFont, UiKit::kInk));
  hr::Image& box =
      Icon(kit, Indexed("boxImage", i), cell, kFullScreen, OpenBoxUIController::kClosedBoxSprite);
  // Icon() makes images that take no clicks, so the box has to be switched on to catch the tap.
  box.raycastTarget = true;
  // The cell takes the tap that lands on its box: the press feedback squeezes the cell, so that
  // it never cuts short the box's own punch and colour.
  kit.MakeButton(cell).clicked.Connect(chest, [room = hr::Ref<OpenBoxUIController>(chest), i] {
    if (OpenBoxUIController* c = room.get()) c->OnBoxClick(i);
  });
  chest.boxImage.emplace_back(box);
}

// Builds the chest room. Its controller sits on the screen object itself, so it is switched on and
// off with the screen, and it is returned because Build() still has to activate it.
OpenBoxUIController& BuildChest(UiKit& kit, hr::SceneObject& root, InGameUIController& results) {
  hr::SceneObject& room = Screen(kit, "openBoxNode", root, "OPEN THE CHESTS");
  results.openBoxNode = hr::Ref<hr::SceneObject>(room);
  OpenBoxUIController& chest = room.Add<OpenBoxUIController>();
  kit.Label("finalRewardLabel", room, FromBottom({0.0f, kPrizeLabelY}, {600.0f, 60.0f}),
            "GRAND PRIZE", UiKit::kSmallFont);
  chest.finalRewardImage = hr::Ref<hr::Image>(Icon(kit, "finalRewardImage", room,
                                                   FromBottom({0.0f, kPrizeY}, kPrizeSize),
                                                   OpenBoxUIController::kCoinSprite));
  for (int i = 0; i < OpenBoxUIController::kBoxCount; ++i) BuildChestCell(kit, room, chest, i);

  // As wide as its icons at their spacing, so three make it 450 wide; the icons are then placed
  // from the row's own centre and not from the canvas's bottom.
  hr::SceneObject& keys = kit.Element(
      "haveKeyNode_2", room,
      FromBottom({0.0f, kChestKeysY}, {kKeySpacing * ResultBuilder::kChestKeyIcons, 130.0f}));
  kit.Picture(keys, kKeyRowColor, false);
  chest.haveKeyNode_2 = hr::Ref<hr::SceneObject>(keys);
  for (int i = 0; i < ResultBuilder::kChestKeyIcons; ++i)
    chest.keyCountImage.emplace_back(Icon(
        kit, Indexed("keyCountImage", i), keys,
        Centred(RowPosition(i, ResultBuilder::kChestKeyIcons, kKeySpacing, 0.0f), kChestKeySize),
        OpenBoxUIController::kKeyHeldSprite));
  // The field holds the label's object and not its text, so the whole hint can be shown or hidden.
  chest.haveKeyNode_1 = hr::Ref<hr::SceneObject>(
      kit.Label("haveKeyNode_1", room, FromBottom({0.0f, kChestHintY}, {1000.0f, 80.0f}),
                "Tap a chest to open it", UiKit::kSmallFont)
          .sceneObject());
  // Both buttons on this layout and the key row share the same centre and would cover each other.
  // Nothing here hides any of them, so only one should be showing at a time.
  const Layout upper = FromBottom({0.0f, kUpperButtonY}, kButtonSize);
  chest.adsGetKeyBtn = hr::Ref<hr::Button>(AdButton(kit, "adsGetKeyBtn", room, upper, "+3 KEYS"));
  chest.continueBtn = hr::Ref<hr::Button>(
      kit.StyledButton("continueBtn", room, upper, ButtonStyle::Primary, "CONTINUE"));
  chest.cancelGetKeyBtn = hr::Ref<hr::Button>(
      kit.StyledButton("cancelGetKeyBtn", room, FromBottom({0.0f, kLowerButtonY}, kButtonSize),
                       ButtonStyle::Secondary, "NO, THANKS"));
  // The result controller refers to the same two buttons, not to copies. This must come after the
  // chest's fields are set, or it would take over empty references.
  results.adsGetKeyBtn = chest.adsGetKeyBtn;
  results.backKeyBtn = chest.cancelGetKeyBtn;
  return chest;
}

// Builds the fail screen: the upper button skips the level through an advertisement, the lower one
// goes back to try again.
void BuildFail(UiKit& kit, hr::SceneObject& root, InGameUIController& results) {
  hr::SceneObject& fail = Screen(kit, "failNode", root, "LEVEL FAILED");
  results.failNode = hr::Ref<hr::SceneObject>(fail);
  kit.Label("failNodeHint", fail, FromBottom({0.0f, kUnlockImageY}, {1000.0f, 100.0f}),
            "The rival got there first", UiKit::kLabelFont, kFailColor);
  results.failSkipBtn = hr::Ref<hr::Button>(AdButton(
      kit, "failSkipBtn", fail, FromBottom({0.0f, kUpperButtonY}, kButtonSize), "SKIP LEVEL"));
  results.backSkipBtn = hr::Ref<hr::Button>(
      kit.StyledButton("backSkipBtn", fail, FromBottom({0.0f, kLowerButtonY}, kButtonSize),
                       ButtonStyle::Secondary, "TRY AGAIN"));
}

// Builds the page under the canvas and not under the result screens' root, so it doesn't depend on
// any of those being shown, and as a later sibling it draws over them.
UnlockPage& BuildUnlockPage(UiKit& kit, hr::SceneObject& canvas) {
  hr::SceneObject& page = kit.Backdrop("Unlock", canvas);
  hr::SceneObject& card =
      kit.Panel("UnlockCard", page, Centred({}, kUnlockCardSize), "SKIN UNLOCKED");
  UnlockPage& unlock = page.Add<UnlockPage>();
  unlock.Icon =
      hr::Ref<hr::Image>(Icon(kit, "Icon", card, Centred({0.0f, 0.0f}, {420.0f, 420.0f}), ""));
  unlock.animator = hr::Ref<hr::AnimationController>(page.Add<hr::AnimationController>());
  hr::Button& close =
      kit.StyledButton("UnlockCloseBtn", card,
                       {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {400.0f, 130.0f}, {0.0f, 40.0f}},
                       ButtonStyle::Primary, "OK");
  // Same pattern as the chest's tap: the page is looked up when the button is clicked, and a page
  // that is gone is skipped.
  close.clicked.Connect(unlock, [ref = hr::Ref<UnlockPage>(unlock)] {
    if (UnlockPage* p = ref.get()) p->CloseAdvance();
  });
  page.SetActive(false);
  return unlock;
}

// Two icons of the same size, the filled one over the background, with the percentage hanging 10
// below them. No fill amount is set here, so whatever shows the widget must set it along with the
// text.
GameProgress& BuildProgress(UiKit& kit, hr::SceneObject& canvas) {
  hr::SceneObject& widget =
      kit.Element("GameProgress", canvas, FromBottom({0.0f, kRewardY}, kProgressSize));
  GameProgress& progress = widget.Add<GameProgress>();
  progress.Background = hr::Ref<hr::Image>(Icon(kit, "Background", widget, kFullScreen, ""));
  hr::Image& icon = Icon(kit, "IconSelf", widget, kFullScreen, "");
  icon.type = hr::ImageType::Filled;
  icon.fillMethod = hr::FillMethod::Vertical;
  progress.IconSelf = hr::Ref<hr::Image>(icon);
  progress.Progress = hr::Ref<hr::Text>(
      kit.Label("Progress", widget,
                {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}, {300.0f, 80.0f}, {0.0f, -10.0f}}, "0%",
                UiKit::kLabelFont));
  // A widget for a screen that shows the level controller's skin progress; none does yet.
  widget.SetActive(false);
  return progress;
}

// The text and the component that drives it share one object. It stays active and starts with an
// empty string, so nothing is seen until a text is set.
TextAddOne& BuildFloatingText(UiKit& kit, hr::SceneObject& canvas) {
  hr::Text& text =
      kit.Label("TextAddOne", canvas, FromBottom({0.0f, kFloatingTextY}, {800.0f, 160.0f}), "",
                UiKit::kTitleFont);
  auto& outline = text.sceneObject().Add<hr::Outline>();
  outline.effectColor = kOutlineColor;
  outline.effectDistance = {3.0f, -3.0f};
  return text.sceneObject().Add<TextAddOne>();
}

}  // namespace

// Creates the controller first, since each screen builder fills its fields. The order is also the
// drawing order: the screens under the root, then the unlock page, the progress widget and the
// floating text, which ends up in front of them all.
ResultBuilder::Built ResultBuilder::Build(hr::SceneObject& canvas) {
  Built built;
  hr::SceneObject& root = kit_.Element("InGameUIController", canvas, kFullScreen);
  InGameUIController& results = root.Add<InGameUIController>();
  built.results = hr::Ref<InGameUIController>(results);
  BuildWin(kit_, root, results);
  BuildUnlock(kit_, root, results);
  OpenBoxUIController& chest = BuildChest(kit_, root, results);
  built.chest = hr::Ref<OpenBoxUIController>(chest);
  // The chest room registers at creation, before the result screens first open it.
  chest.sceneObject().SetActive(true);
  // Unlike the other screens, the room leaves this function active, so it is handed to the caller
  // in this list to be hidden later. Activation waits until BuildChest() has filled the
  // controller's fields, so the controller never wakes with them empty.
  built.hideOnceAwake.emplace_back(chest.sceneObject());
  BuildFail(kit_, root, results);
  built.unlockPage = hr::Ref<UnlockPage>(BuildUnlockPage(kit_, canvas));
  built.progress = hr::Ref<GameProgress>(BuildProgress(kit_, canvas));
  built.floatingText = hr::Ref<TextAddOne>(BuildFloatingText(kit_, canvas));
  return built;
}

}  // namespace app
