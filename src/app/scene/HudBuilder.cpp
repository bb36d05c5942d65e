// SPDX-License-Identifier: MIT
#include "app/scene/HudBuilder.h"

#include <iterator>
#include <string>

#include "gameplay/TestControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/sdk/BannerView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/IphoneXUIAdapt.h"

namespace app {

namespace {

using Tandel::Client::Game::GamePlay::IphoneXUIAdapt;

// Canvas units of the 1080 x 1920 reference, y up.
constexpr float kButtonSize = 280.0f;
constexpr float kButtonSpacing = 340.0f;  // centre to centre
// From the bottom edge: above the strip kept free for the banner, with a margin.
constexpr float kButtonLift = hr::BannerView::kReferenceHeight + 40.0f;
constexpr float kTopBarHeight = 240.0f;
constexpr float kIconSize = 200.0f;
constexpr glm::vec2 kStartButtonSize{620.0f, 200.0f};
constexpr glm::vec2 kSliderSize{760.0f, 36.0f};
constexpr float kTopMargin = 120.0f;
constexpr int kTitleFontSize = 96;
constexpr int kLabelFontSize = 56;

constexpr hr::Color kButtonColor{1.0f, 1.0f, 1.0f, 0.85f};
constexpr hr::Color kStartColor{0.2f, 0.75f, 0.35f, 1.0f};
constexpr hr::Color kTrackColor{0.0f, 0.0f, 0.0f, 0.4f};
constexpr hr::Color kFillColor{1.0f, 0.85f, 0.2f, 1.0f};
constexpr hr::Color kDimColor{0.0f, 0.0f, 0.0f, 0.55f};
constexpr hr::Color kHintColor{1.0f, 0.9f, 0.2f, 1.0f};
constexpr hr::Color kFailColor{1.0f, 0.3f, 0.25f, 1.0f};

struct Layout {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 size{100.0f};  // sizeDelta: the size beyond the anchors' span
  glm::vec2 position{0.0f};
};

constexpr Layout kFullScreen{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};

class Ui final {
 public:
  explicit Ui(hr::Engine& engine) : engine_(engine) {}

  hr::GameObject& Element(const std::string& name, hr::GameObject& parent, const Layout& layout) {
    hr::GameObject& object = engine_.CreateGameObject(name, &parent.transform());
    auto& rect = object.AddComponent<hr::RectTransform>();
    rect.anchorMin = layout.anchorMin;
    rect.anchorMax = layout.anchorMax;
    rect.pivot = layout.pivot;
    rect.sizeDelta = layout.size;
    rect.anchoredPosition = layout.position;
    return object;
  }

  hr::Text& Label(const std::string& name, hr::GameObject& parent, const Layout& layout,
                  std::string text, int fontSize, hr::Color color = hr::colors::kWhite) {
    hr::Text& label = Element(name, parent, layout).AddComponent<hr::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    return label;
  }

  hr::Image& Picture(hr::GameObject& object, hr::Color color, bool catchesClicks) {
    hr::Image& image = object.AddComponent<hr::Image>();
    image.color = color;
    image.raycastTarget = catchesClicks;
    return image;
  }

 private:
  hr::Engine& engine_;
};

}  // namespace

hr::Button& HudBuilder::Build(hr::GameObject& canvas, TestControl& hud) {
  static constexpr hr::KeyCode kMovementKeys[] = {hr::KeyCode::Alpha1, hr::KeyCode::Alpha2,
                                                  hr::KeyCode::Alpha3};
  static_assert(std::size(kMovementKeys) == TestControl::kMaxButtons);
  Ui ui(engine_);

  // Back to front: later siblings draw on top and take clicks first. The top bar holds what
  // a notch must not cover: the coin count and the run's progress display; under a notch the
  // bar moves down.
  const Layout topBarLayout{
      {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, kTopBarHeight}, {0.0f, 0.0f}};
  hr::GameObject& topBar = ui.Element("TopBar", canvas, topBarLayout);
  topBar.AddComponent<IphoneXUIAdapt>();
  hr::GameObject& gameUi = ui.Element("GameUI", topBar, kFullScreen);
  hud.GameUI = hr::Ref<hr::GameObject>(gameUi);
  const Layout sliderLayout{
      {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, kSliderSize, {0.0f, -kTopMargin}};
  hr::GameObject& sliderObject = ui.Element("LevelSlide", gameUi, sliderLayout);
  ui.Picture(sliderObject, kTrackColor, false);
  hr::Slider& slider = sliderObject.AddComponent<hr::Slider>();
  hud.LevelSlide = hr::Ref<hr::Slider>(slider);
  // The slider is only a value; the fill image shows it.
  hr::GameObject& fillObject = ui.Element("LevelSlideFill", sliderObject, kFullScreen);
  hr::Image& fill = ui.Picture(fillObject, kFillColor, false);
  fill.type = hr::ImageType::Filled;
  fill.fillMethod = hr::FillMethod::Horizontal;
  fill.setFillAmount(0.0f);
  slider.onValueChanged.AddListener(
      fill, [slide = hr::Ref<hr::Slider>(slider), image = hr::Ref<hr::Image>(fill)](float) {
        if (slide && image) image->setFillAmount(slide->normalizedValue());
      });
  const Layout levelTextLayout{
      {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {600.0f, 90.0f}, {0.0f, -kTopMargin - 60.0f}};
  hud.LevelText =
      hr::Ref<hr::Text>(ui.Label("LevelText", gameUi, levelTextLayout, "", kLabelFontSize));

  const Layout gemLayout{
      {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {300.0f, 90.0f}, {-40.0f, -30.0f}};
  hud.GlobalGem =
      hr::Ref<hr::Text>(ui.Label("GlobalGem", topBar, gemLayout, "0", kLabelFontSize, kFillColor));

  for (int i = 0; i < TestControl::kMaxButtons; ++i) {
    const Layout buttonLayout{{0.5f, 0.0f},
                              {0.5f, 0.0f},
                              {0.5f, 0.0f},
                              glm::vec2(kButtonSize),
                              {kButtonSpacing * static_cast<float>(i - 1), kButtonLift}};
    hr::GameObject& buttonObject = ui.Element("Buttons" + std::to_string(i), canvas, buttonLayout);
    ui.Picture(buttonObject, kButtonColor, true);
    hr::Button& button = buttonObject.AddComponent<hr::Button>();
    button.shortcut = kMovementKeys[i];
    hud.Buttons.emplace_back(button);
    hr::GameObject& icon =
        ui.Element("ButtonIcons" + std::to_string(i), buttonObject,
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, glm::vec2(kIconSize)});
    hud.ButtonIcons.emplace_back(ui.Picture(icon, hr::colors::kWhite, false));
  }

  hr::GameObject& startRoot = ui.Element("startRoot", canvas, kFullScreen);
  hud.startRoot = hr::Ref<hr::GameObject>(startRoot);
  hr::GameObject& startButton = ui.Element(
      "startGameBtn", startRoot, {{0.5f, 0.35f}, {0.5f, 0.35f}, {0.5f, 0.5f}, kStartButtonSize});
  ui.Picture(startButton, kStartColor, true);
  hr::Button& start = startButton.AddComponent<hr::Button>();
  start.shortcut = hr::KeyCode::Space;
  ui.Label("startGameLabel", startButton, kFullScreen, "START", kLabelFontSize);

  hr::GameObject& hint = ui.Element("PerfectHint", canvas,
                                    {{0.5f, 0.65f}, {0.5f, 0.65f}, {0.5f, 0.5f}, {700.0f, 160.0f}});
  hr::Text& hintText = hint.AddComponent<hr::Text>();
  hintText.text = "PERFECT!";
  hintText.fontSize = kTitleFontSize;
  hintText.color = kHintColor;
  hint.SetActive(false);
  hud.PerfectHint = hr::Ref<hr::GameObject>(hint);

  hud.LevelTitle = hr::Ref<hr::Text>(
      ui.Label("LevelTitle", canvas, {{0.5f, 0.6f}, {0.5f, 0.6f}, {0.5f, 0.5f}, {900.0f, 260.0f}},
               "", kTitleFontSize));
  hud.TempGemGet = hr::Ref<hr::Text>(
      ui.Label("TempGemGet", canvas, {{0.5f, 0.48f}, {0.5f, 0.48f}, {0.5f, 0.5f}, {600.0f, 120.0f}},
               "", kLabelFontSize, kFillColor));

  hr::GameObject& passUi = ui.Element("LevelPassUI", canvas, kFullScreen);
  ui.Picture(passUi, kDimColor, false);
  passUi.SetActive(false);
  hud.LevelPassUI = hr::Ref<hr::GameObject>(passUi);
  hr::GameObject& failUi = ui.Element("LevelFailUI", canvas, kFullScreen);
  ui.Label("LevelFailText", failUi, {{0.5f, 0.55f}, {0.5f, 0.55f}, {0.5f, 0.5f}, {900.0f, 200.0f}},
           "FAILED", kTitleFontSize, kFailColor);
  failUi.SetActive(false);
  hud.LevelFailUI = hr::Ref<hr::GameObject>(failUi);
  return start;
}

}  // namespace app
