// SPDX-License-Identifier: MIT
#include "app/scene/HomeBuilder.h"

#include <string>

#include "app/scene/UiKit.h"
#include "gameplay/TestControl.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Slider.h"
#include "ui/CommonUIControl.h"
#include "ui/OrnamentUIItem.h"
#include "ui/RefusedPressNotice.h"

namespace app {

namespace {

// Canvas units of the 1080 x 1920 reference, y up. Everything the thumb presses sits in the
// lower half, above the movement buttons, which sit above the banner strip.
constexpr float kMargin = 40.0f;
constexpr float kHomeRowBottom = 720.0f;  // the settings and store buttons
constexpr glm::vec2 kStartSize{640.0f, 170.0f};
constexpr float kStartBottom = 520.0f;
constexpr glm::vec2 kHomeButtonSize{360.0f, 150.0f};
constexpr float kSettingButtonSize = 150.0f;
constexpr int kLevelTitleFont = 120;
constexpr int kStartFont = 72;
constexpr int kGlyphFont = 84;

constexpr glm::vec2 kCoinBarSize{340.0f, 110.0f};
constexpr float kCoinIconSize = 90.0f;
constexpr glm::vec2 kProgressSize{760.0f, 36.0f};
constexpr float kProgressTop = 210.0f;  // below the top edge

// The settings panel: three slots of this pitch, in its own units, shown half as large again.
constexpr float kSettingSlotPitch = 100.0f;
constexpr float kSettingSlotFirst = 54.0f;  // centre of the lowest slot above the bottom edge
constexpr float kSettingScale = 1.5f;
constexpr float kSettingIconSize = UiKit::kFingerHeight / kSettingScale;
constexpr glm::vec2 kSettingSize{92.0f, 308.0f};

// The store panel: inset from the canvas edges, clear of the banner strip.
constexpr float kStoreTopInset = 140.0f;
constexpr float kStoreBottomGap = 20.0f;  // above the banner strip
constexpr glm::vec2 kTabSize{300.0f, UiKit::kFingerHeight};
constexpr float kTabPitch = 320.0f;
constexpr float kTabsTop = 230.0f;  // centre, below the panel's top edge
constexpr float kTileSize = 260.0f;
constexpr float kTilePitch = 290.0f;
constexpr float kTilesTop = 450.0f;  // centre of the first row, below the panel's top edge
constexpr float kTileIconSize = 210.0f;
constexpr int kTileColumns = 3;
constexpr glm::vec2 kPurchaseSize{450.0f, 150.0f};
constexpr float kPurchaseSpread = 235.0f;  // each side of the centre
constexpr float kPurchaseRow = 290.0f;     // centre, above the panel's bottom edge
constexpr glm::vec2 kPageSize{150.0f, 130.0f};
constexpr glm::vec2 kCloseSize{480.0f, 130.0f};
constexpr float kNavigationSpread = 400.0f;
constexpr float kNavigationRow = 110.0f;
constexpr float kPriceIconSize = 56.0f;
constexpr glm::vec2 kNoticeSize{420.0f, 80.0f};
constexpr hr::Color kNoticeColor{0.55f, 0.12f, 0.12f, 0.95f};

constexpr const char* kCoinSprite = "Textures/NewUI/Gem";
constexpr const char* kTabNames[] = {"COMMON", "RARE", "LEGEND"};

constexpr Layout FromBottom(glm::vec2 size, glm::vec2 centre) {
  return {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, size, centre};
}
constexpr Layout FromTop(glm::vec2 size, glm::vec2 centre) {
  return {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, size, centre};
}

}  // namespace

HomeBuilder::Home HomeBuilder::Build(hr::SceneObject& canvas, const HudBuilder::Hud& hud,
                                     TestControl& level) {
  hr::SceneObject& root = kit_.Element("CommonUIControl", canvas, kFullScreen);
  CommonUIControl& home = root.Add<CommonUIControl>();
  BuildStartScreen(hud, home);
  BuildProgressBar(hud, home, level);
  const Layout settingLayout{{0.0f, 0.0f},
                             {0.0f, 0.0f},
                             {0.0f, 0.0f},
                             glm::vec2(kSettingButtonSize),
                             {kMargin, kHomeRowBottom}};
  home.settingBtn = kit_.StyledButton("settingBtn", root, settingLayout, ButtonStyle::Square,
                                      "\u2699", kGlyphFont);
  const Layout storeLayout{
      {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, kHomeButtonSize, {-kMargin, kHomeRowBottom}};
  home.storeBtn = kit_.StyledButton("storeBtn", root, storeLayout, ButtonStyle::Secondary, "SKINS");
  // Later siblings draw on top: the panels over the buttons that open them.
  hr::Button& windowButton = BuildSettingPanel(root, home);
  BuildStore(root, home);
  // The top bar over the store's backdrop: the balance stays in sight while the player shops.
  BuildTopBar(*hud.topBar, home);
  hud.topBar->transform().SetAsLastSibling();
  return {&home, &windowButton};
}

void HomeBuilder::BuildTopBar(hr::SceneObject& bar, CommonUIControl& home) {
  hr::SceneObject& pill = kit_.Element(
      "coinBar", bar, {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, kCoinBarSize, {-30.0f, -30.0f}});
  kit_.Picture(pill, UiKit::kPanel, false);
  hr::SceneObject& icon = kit_.Element(
      "coinIcon", pill,
      {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, glm::vec2(kCoinIconSize), {12.0f, 0.0f}});
  kit_.SpriteImage(icon, kCoinSprite);
  const Layout count{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-130.0f, 0.0f}, {55.0f, 0.0f}};
  home.gemsTextPro = kit_.Label("gemsTextPro", pill, count, "0", UiKit::kLabelFont, UiKit::kGold);
}

void HomeBuilder::BuildStartScreen(const HudBuilder::Hud& hud, CommonUIControl& home) {
  hr::SceneObject& start = *hud.startRoot;
  home.levelText = kit_.Label("levelText", start, At({0.5f, 0.8f}, {900.0f, 170.0f}), "",
                              kLevelTitleFont, UiKit::kGold);
  const Layout startLayout{
      {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, kStartSize, {0.0f, kStartBottom}};
  hr::Button& button = kit_.StyledButton("startGameBtn", start, startLayout, ButtonStyle::Primary,
                                         "START", kStartFont);
  button.shortcut = hr::KeyCode::Space;
  home.startGameBtn = button;
  // The scene binds the start button; the home screen does not attach it itself.
  button.clicked.Connect(home, [ref = hr::Ref<CommonUIControl>(home)] {
    if (CommonUIControl* h = ref.get()) h->OnStartGameBtnClick();
  });
}

void HomeBuilder::BuildProgressBar(const HudBuilder::Hud& hud, CommonUIControl& home,
                                   TestControl& level) {
  // One bar: the level controller's slider and the home screen's fill show the same progress,
  // the slider's fill being the home screen's image.
  hr::SceneObject& node = kit_.Element(
      "progressNode", *hud.gameUi,
      {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, kProgressSize, {0.0f, -kProgressTop}});
  node.SetActive(false);
  home.progressNode = hr::Ref<hr::SceneObject>(node);
  hr::SceneObject& track = kit_.Element("LevelSlide", node, kFullScreen);
  kit_.Picture(track, UiKit::kPanelInset, false);
  hr::Slider& slider = track.Add<hr::Slider>();
  level.LevelSlide = hr::Ref<hr::Slider>(slider);
  hr::Image& fill =
      kit_.Picture(kit_.Element("progressImage", track, kFullScreen), UiKit::kGold, false);
  fill.type = hr::ImageType::Filled;
  fill.fillMethod = hr::FillMethod::Horizontal;
  fill.setFillAmount(0.0f);
  home.progressImage = hr::Ref<hr::Image>(fill);
  slider.valueChanged.Connect(
      fill, [slide = hr::Ref<hr::Slider>(slider), image = hr::Ref<hr::Image>(fill)](float) {
        if (slide && image) image->setFillAmount(slide->normalizedValue());
      });
  HudBuilder(kit_).BuildRacePins(track);
}

hr::Button& HomeBuilder::BuildSettingPanel(hr::SceneObject& root, CommonUIControl& home) {
  hr::SceneObject& node = kit_.Element("settingNode", root, kFullScreen);
  node.SetActive(false);
  home.settingNode = hr::Ref<hr::SceneObject>(node);
  // A tap anywhere off the panel (but on the banner) closes it.
  const float strip = UiKit::BannerStrip();
  hr::SceneObject& outside = kit_.Element(
      "closeSettingBtn", node,
      {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, -strip}, {0.0f, strip / 2.0f}});
  kit_.Picture(outside, {0.0f, 0.0f, 0.0f, 0.0f}, true);
  hr::Button& close = outside.Add<hr::Button>();
  kit_.AddClickSound(outside);
  home.closeSettingBtn = close;
  close.clicked.Connect(home, [ref = hr::Ref<CommonUIControl>(home)] {
    if (CommonUIControl* h = ref.get()) h->OnSettingBtnClick();
  });

  // Above the settings button; its slots hang from the panel's edges, so that the panel can
  // lose its middle (vibration) slot by getting shorter.
  hr::SceneObject& panel = kit_.Element(
      "settingBg", node,
      {{0.0f, 0.0f},
       {0.0f, 0.0f},
       {0.5f, 0.0f},
       kSettingSize,
       {kMargin + kSettingButtonSize / 2.0f, kHomeRowBottom + kSettingButtonSize + 20.0f}});
  panel.transform().setLocalScale(glm::vec3(kSettingScale, kSettingScale, 1.0f));
  home.settingBg = kit_.Picture(panel, UiKit::kPanel, true);
  auto slot = [&](const std::string& name, int index) -> hr::SceneObject& {
    hr::SceneObject& button = kit_.Element(
        name, panel,
        FromBottom(glm::vec2(kSettingIconSize),
                   {0.0f, kSettingSlotFirst + kSettingSlotPitch * static_cast<float>(index)}));
    kit_.MakeButton(button);
    return button;
  };
  // The toggles' faces are their icons, so that a hidden icon leaves nothing to press.
  hr::SceneObject& sound = slot("soundBtn", 0);
  home.soundBtn = hr::Ref<hr::Button>(*sound.Get<hr::Button>());
  home.soundImage =
      kit_.Picture(kit_.Element("soundImage", sound, kFullScreen), hr::colors::kWhite, true);
  hr::SceneObject& shock = slot("shackBtn", 1);
  home.shackBtn = hr::Ref<hr::Button>(*shock.Get<hr::Button>());
  home.shackImage =
      kit_.Picture(kit_.Element("shackImage", shock, kFullScreen), hr::colors::kWhite, true);
  const Layout top{{0.5f, 1.0f},
                   {0.5f, 1.0f},
                   {0.5f, 0.5f},
                   glm::vec2(kSettingIconSize),
                   {0.0f, -kSettingSlotFirst}};
  hr::Button& window = kit_.StyledButton("settingWindowBtn", panel, top, ButtonStyle::Switch,
                                         "\u266B", UiKit::kLabelFont);
  window.shortcut = hr::KeyCode::Escape;  // the window's close button takes it while it is open
  return window;
}

void HomeBuilder::BuildStore(hr::SceneObject& root, CommonUIControl& home) {
  hr::SceneObject& node = kit_.Element("storeNode", root, kFullScreen);
  node.SetActive(false);
  home.storeNode = hr::Ref<hr::SceneObject>(node);
  kit_.Backdrop("storeBackdrop", node);
  const float bottom = UiKit::BannerStrip() + kStoreBottomGap;
  const Layout panelLayout{{0.0f, 0.0f},
                           {1.0f, 1.0f},
                           {0.5f, 0.5f},
                           {-2.0f * kMargin, -(bottom + kStoreTopInset)},
                           {0.0f, (bottom - kStoreTopInset) / 2.0f}};
  hr::SceneObject& panel = kit_.Panel("storePanel", node, panelLayout, "SKINS");
  for (int i = 0; i < 3; ++i) {
    const std::string name = "storeImages" + std::to_string(i);
    hr::Button& tab = kit_.StyledButton(
        name, panel, FromTop(kTabSize, {kTabPitch * static_cast<float>(i - 1), -kTabsTop}),
        ButtonStyle::Secondary, kTabNames[i], UiKit::kSmallFont);
    home.storeImages.emplace_back(*tab.sceneObject().Get<hr::Image>());
    const int type = i + 1;  // the ItemType of the tab
    tab.clicked.Connect(home, [ref = hr::Ref<CommonUIControl>(home), type] {
      if (CommonUIControl* h = ref.get()) h->OnStoreTypeClick(type);
    });
  }
  BuildTiles(panel, home);
  BuildPurchase(panel, home);
  home.leftBtn = kit_.StyledButton("leftBtn", panel,
                                   FromBottom(kPageSize, {-kNavigationSpread, kNavigationRow}),
                                   ButtonStyle::Square, "\u25C0", UiKit::kLabelFont);
  home.closeStoreBtn =
      kit_.StyledButton("closeStoreBtn", panel, FromBottom(kCloseSize, {0.0f, kNavigationRow}),
                        ButtonStyle::Close, "CLOSE");
  home.rightBtn = kit_.StyledButton("rightBtn", panel,
                                    FromBottom(kPageSize, {kNavigationSpread, kNavigationRow}),
                                    ButtonStyle::Square, "\u25B6", UiKit::kLabelFont);
}

void HomeBuilder::BuildTiles(hr::SceneObject& panel, CommonUIControl& home) {
  for (int i = 0; i < CommonUIControl::kTilesPerPage; ++i) {
    const std::string index = std::to_string(i);
    const glm::vec2 centre{kTilePitch * static_cast<float>(i % kTileColumns - 1),
                           -kTilesTop - kTilePitch * static_cast<float>(i / kTileColumns)};
    hr::SceneObject& object =
        kit_.Element("storeItem" + index, panel, FromTop(glm::vec2(kTileSize), centre));
    OrnamentUIItem& tile = object.Add<OrnamentUIItem>();
    tile.backGround =
        kit_.SpriteImage(object, OrnamentUIItem::kLockedFrame, hr::colors::kWhite, true);
    tile.clickBtn = kit_.MakeButton(object);
    hr::SceneObject& icon =
        kit_.Element("itemImage" + index, object, At({0.5f, 0.5f}, glm::vec2(kTileIconSize)));
    tile.itemImage = kit_.Picture(icon, hr::colors::kWhite, false);
    home.storeItem.emplace_back(tile);
  }
}

// Just above the button, over the tiles: where the eye is when the tap did nothing.
void HomeBuilder::AddRefusedNotice(hr::SceneObject& panel, hr::Button& button,
                                   const std::string& name, float x) {
  hr::SceneObject& notice = kit_.Element(
      name, panel,
      FromBottom(kNoticeSize, {x, kPurchaseRow + (kPurchaseSize.y + kNoticeSize.y) / 2.0f}));
  kit_.Picture(notice, kNoticeColor, false);
  kit_.Label(name + "Label", notice, kFullScreen, "Not enough coins", UiKit::kSmallFont);
  notice.SetActive(false);
  button.sceneObject().Add<RefusedPressNotice>().notice = hr::Ref<hr::SceneObject>(notice);
}

void HomeBuilder::BuildPurchase(hr::SceneObject& panel, CommonUIControl& home) {
  // Each: what it does along the top, the coins it pays or costs along the bottom.
  struct Offer {
    const char* name;
    float side;
    ButtonStyle style;
    const char* caption;
  };
  const Offer offers[] = {
      {"watchAdsAddCoin", -1.0f, ButtonStyle::Secondary, "\u25B6 WATCH AD"},
      {"ramdonUnlocn", 1.0f, ButtonStyle::Primary, "RANDOM SKIN"},
  };
  for (const Offer& offer : offers) {
    const std::string name = offer.name;
    hr::Button& button = kit_.StyledButton(
        name + "Btn", panel,
        FromBottom(kPurchaseSize, {offer.side * kPurchaseSpread, kPurchaseRow}), offer.style);
    hr::SceneObject& face = button.sceneObject();
    kit_.Label(name + "Caption", face,
               {{0.0f, 0.5f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, -4.0f}},
               offer.caption, UiKit::kSmallFont);
    hr::SceneObject& icon = kit_.Element(
        name + "Icon", face,
        {{0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.5f}, glm::vec2(kPriceIconSize), {-70.0f, 4.0f}});
    kit_.SpriteImage(icon, kCoinSprite);
    hr::Text& amount =
        kit_.Label(name + "Text", face,
                   {{0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.5f}, {200.0f, 70.0f}, {40.0f, 4.0f}}, "",
                   UiKit::kLabelFont);
    AddRefusedNotice(panel, button, name + "Notice", offer.side * kPurchaseSpread);
    if (offer.side < 0.0f) {
      home.watchAdsAddCoinBtn = button;
      home.watchAdsAddCoinText = amount;
    } else {
      home.ramdonUnlocnBtn = button;
      home.ramdonUnlocnText = amount;
    }
  }
}

}  // namespace app
