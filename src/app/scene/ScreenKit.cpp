// SPDX-License-Identifier: MIT
#include "app/scene/ScreenKit.h"

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tweens.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UGUIPlaySound.h"

namespace app {

namespace {

// Builds the pieces that panels are made of: rectangles, text, images, icons, titled panels and
// buttons. Element creates the object and its rectangle, Label and Icon start from it, and Panel
// and Button combine these helpers into small trees. One click sound, loaded at construction, is
// shared by the buttons. Panels come back inactive, so a caller fills them and then shows them.
constexpr glm::vec2 kBadgeSize{96.0f, 64.0f};
constexpr glm::vec2 kBadgeInset{-10.0f, 40.0f};  // standing out above the upper-right corner

// Dark text goes on the pale Secondary face, white on the two stronger colours.
hr::Color CaptionColor(ScreenKit::Style style) {
  return style == ScreenKit::Style::Secondary ? ScreenKit::kDarkText : hr::colors::kWhite;
}

hr::Color FaceColor(ScreenKit::Style style) {
  switch (style) {
    case ScreenKit::Style::Primary:
      return ScreenKit::kPrimaryColor;
    case ScreenKit::Style::Secondary:
      return ScreenKit::kSecondaryColor;
    case ScreenKit::Style::Advertisement:
      return ScreenKit::kAdvertColor;
  }
  // Reached only by a value outside the enum; it gives such a value the primary look.
  return ScreenKit::kPrimaryColor;
}

}  // namespace

ScreenKit::ScreenKit(hr::Engine& engine)
    : engine_(engine), click_(hr::Resources::Load<hr::AudioClip>(kClickSoundPath)) {}

hr::GameObject& ScreenKit::Element(const std::string& name, hr::GameObject& parent,
                                   const Layout& layout) {
  // Parented at creation, so the layout's anchors refer to this parent. With Layout::FullScreen
  // the size is zero beyond the anchors' span, and the element covers its parent exactly.
  hr::GameObject& object = engine_.CreateGameObject(name, &parent.transform());
  auto& rect = object.AddComponent<hr::RectTransform>();
  rect.anchorMin = layout.anchorMin;
  rect.anchorMax = layout.anchorMax;
  rect.pivot = layout.pivot;
  rect.sizeDelta = layout.size;
  rect.anchoredPosition = layout.position;
  return object;
}

hr::Text& ScreenKit::Label(const std::string& name, hr::GameObject& parent, const Layout& layout,
                           std::string text, int fontSize, hr::Color color) {
  hr::Text& label = Element(name, parent, layout).AddComponent<hr::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

hr::Image& ScreenKit::Picture(hr::GameObject& object, hr::Color color, bool catchesClicks) {
  hr::Image& image = object.AddComponent<hr::Image>();
  image.color = color;
  image.raycastTarget = catchesClicks;
  return image;
}

hr::Image& ScreenKit::Icon(const std::string& name, hr::GameObject& parent, const Layout& layout,
                           const std::string& spritePath) {
  hr::Image& image = Picture(Element(name, parent, layout), hr::colors::kWhite);
  // An empty path loads nothing and leaves the sprite unset; the returned image still lets the
  // caller assign one.
  if (!spritePath.empty()) image.sprite = hr::Resources::Load<hr::Sprite>(spritePath);
  return image;
}

hr::GameObject& ScreenKit::Panel(const std::string& name, hr::GameObject& parent,
                                 const std::string& title, hr::Color titleColor) {
  hr::GameObject& panel = Element(name, parent, Layout::FullScreen());
  Picture(panel, kDimColor, true);  // the run behind takes no clicks while a panel is up
  Label(name + "Title", panel, Layout::FromBottom({0.0f, kTitleY}, {1000.0f, 140.0f}), title,
        kTitleFontSize, titleColor);
  panel.SetActive(false);
  return panel;
}

// Child names derive from the button's: "Play" gives "PlayLabel" and, for an advertisement,
// "PlayAdBadge" and "PlayAdBadgeLabel".
hr::Button& ScreenKit::Button(const std::string& name, hr::GameObject& parent, const Layout& layout,
                              Style style, const std::string& caption) {
  hr::GameObject& object = Element(name, parent, layout);
  Picture(object, FaceColor(style), true);
  hr::Button& button = object.AddComponent<hr::Button>();
  auto& sound = object.AddComponent<UGUIPlaySound>();
  sound.audioClip = click_;
  Label(name + "Label", object, Layout::FullScreen(), caption, kLabelFontSize, CaptionColor(style));
  if (style == Style::Advertisement) {
    hr::GameObject& badge =
        Element(name + "AdBadge", object,
                {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, kBadgeSize, kBadgeInset});
    Picture(badge, kBadgeColor);
    Label(name + "AdBadgeLabel", badge, Layout::FullScreen(), "AD", kSmallFontSize);
  }
  // A press gives: down and back up, whatever the handler does meanwhile.
  button.onClick.AddListener(object, [target = hr::Ref<hr::GameObject>(object)] {
    hr::GameObject* pressed = target.get();
    if (!pressed) return;
    hr::Tweens::Instance()
        .DOScale(*pressed, glm::vec3(kPressScale), kPressSeconds)
        .OnComplete([target] {
          if (hr::GameObject* o = target.get())
            hr::Tweens::Instance().DOScale(*o, glm::vec3(1.0f), kPressSeconds);
        });
  });
  return button;
}

}  // namespace app
