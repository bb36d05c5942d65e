// SPDX-License-Identifier: MIT
#include "app/scene/UiKit.h"

#include "platform/engine/Engine.h"
#include "platform/sdk/BannerView.h"
#include "platform/storage/AssetManifest.h"
#include "platform/storage/Assets.h"
#include "platform/ui/UiRect.h"
#include "ui/ButtonFeedback.h"
#include "ui/UGUIPlaySound.h"

namespace app {

namespace {

// Builds UI elements as scene objects under a given parent. Element creates the object and copies
// the layout into its rect; Label, StyledButton, Backdrop and Panel start from it, then add text,
// images or button behaviour to the object it returns. Colours and sprites go through Picture and
// SpriteImage, while MakeButton adds the press behaviour and the click sound shared by the whole
// kit. The references returned let callers go on adjusting what was built.
constexpr float kTitleHeight = 150.0f;  // the title band along a panel's top

// The sprite path is a view that owns nothing; FaceOf fills it from string literals, which live as
// long as the program.
struct Face {
  std::string_view sprite;
  hr::Color tint;
};

constexpr hr::Color kCloseTint{0.62f, 0.62f, 0.7f, 1.0f};
constexpr hr::Color kSlateTint{0.57f, 0.64f, 0.76f, 1.0f};

// The generated art: tabs and wide buttons from the tab sprites, icon tiles from the owned
// store frame tinted to the switch colours.
Face FaceOf(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary:
      return {"Textures/NewUI/Button4", hr::colors::kWhite};
    case ButtonStyle::Secondary:
      return {"Textures/NewUI/Button2", hr::colors::kWhite};
    case ButtonStyle::Close:
      return {"Textures/NewUI/Button2", kCloseTint};
    case ButtonStyle::Square:
      return {"Textures/NewUI/Case Unlock", kSlateTint};
    case ButtonStyle::Switch:
      return {"Textures/NewUI/Case Unlock", UiKit::kFill};
  }
  // Reached only by a value that matches no enumerator, since each case above returns.
  return {"", hr::colors::kWhite};
}

}  // namespace

float UiKit::BannerStrip() {
  return hr::BannerView::kReferenceHeight;
}

hr::SceneObject& UiKit::Element(const std::string& name, hr::SceneObject& parent,
                                const Layout& layout) {
  hr::SceneObject& object = engine_.CreateSceneObject(name, &parent.transform());
  auto& rect = object.Add<hr::UiRect>();
  rect.anchorMin = layout.anchorMin;
  rect.anchorMax = layout.anchorMax;
  rect.pivot = layout.pivot;
  // Added to the span between the anchors: kFullScreen has size 0 and so matches its parent, while
  // At has both anchors on one point and so gets exactly the size given.
  rect.sizeDelta = layout.size;
  rect.anchoredPosition = layout.position;
  return object;
}

hr::Text& UiKit::Label(const std::string& name, hr::SceneObject& parent, const Layout& layout,
                       std::string text, int fontSize, hr::Color color) {
  hr::Text& label = Element(name, parent, layout).Add<hr::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

hr::Image& UiKit::Picture(hr::SceneObject& object, hr::Color color, bool catchesClicks) {
  hr::Image& image = object.Add<hr::Image>();
  image.color = color;
  image.raycastTarget = catchesClicks;
  return image;
}

hr::Image& UiKit::SpriteImage(hr::SceneObject& object, std::string_view path, hr::Color tint,
                              bool catchesClicks) {
  hr::Image& image = Picture(object, tint, catchesClicks);
  hr::AssetManifest::Require(path, hr::AssetManifest::Kind::Sprite);
  image.sprite = hr::Assets::Load<hr::Sprite>(path);
  return image;
}

void UiKit::AddClickSound(hr::SceneObject& object) {
  object.Add<UGUIPlaySound>().audioClip = click_;
}

hr::Button& UiKit::MakeButton(hr::SceneObject& object) {
  hr::Button& button = object.Add<hr::Button>();
  AddClickSound(object);
  object.Add<ButtonFeedback>();
  return button;
}

hr::Button& UiKit::StyledButton(const std::string& name, hr::SceneObject& parent,
                                const Layout& layout, ButtonStyle style, std::string caption,
                                int fontSize) {
  hr::SceneObject& object = Element(name, parent, layout);
  const Face face = FaceOf(style);
  // The face must catch clicks, as it is the only image put on the button's object.
  SpriteImage(object, face.sprite, face.tint, true);
  hr::Button& button = MakeButton(object);
  // The label is a child stretched over the whole button; an empty caption creates no child.
  if (!caption.empty()) Label(name + "Label", object, kFullScreen, std::move(caption), fontSize);
  return button;
}

hr::SceneObject& UiKit::Backdrop(const std::string& name, hr::SceneObject& parent) {
  hr::SceneObject& backdrop = Element(name, parent, kFullScreen);
  Picture(backdrop, kBackdrop, true);
  return backdrop;
}

hr::SceneObject& UiKit::Panel(const std::string& name, hr::SceneObject& parent,
                              const Layout& layout, std::string title) {
  hr::SceneObject& panel = Element(name, parent, layout);
  Picture(panel, kPanel, true);
  // Both anchors lie on the panel's top edge and the pivot is the band's own top, so it hangs down
  // inside: in a panel 900 wide and 1200 high it is 900 wide and covers heights 1050 to 1200.
  const Layout band{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, kTitleHeight}, {}};
  // Lets clicks through, because the panel's own face beneath already catches them.
  Picture(Element(name + "Title", panel, band), kPanelInset, false);
  Label(name + "Caption", panel, band, std::move(title), kTitleFont, kGold);
  return panel;
}

}  // namespace app
