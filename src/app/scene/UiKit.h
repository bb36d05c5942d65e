// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hr {
class Engine;
class SceneObject;
struct AudioClip;
}  // namespace hr

namespace app {

// Where an element sits in its parent, in canvas units of the 1080 x 1920 reference, y up.
struct Layout {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 size{100.0f};  // sizeDelta: the size beyond the anchors' span
  glm::vec2 position{0.0f};
};

inline constexpr Layout kFullScreen{
    {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};

// Centred on a point given as fractions of the parent (0, 0 its lower left).
constexpr Layout At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0.0f, 0.0f}) {
  return {anchor, anchor, {0.5f, 0.5f}, size, offset};
}

// The looks every screen shares: one font, a few button faces, panels over a dimmed backdrop.
enum class ButtonStyle {
  Primary,    // the one thing the screen is for: warm
  Secondary,  // everything else: slate
  Close,      // leaves a panel: a darker slate
  Square,     // an icon button: a rounded slate tile
  Switch,     // an icon button that is on: a rounded teal tile
};

// Makes the UI elements of the screens in one visual language. Every button it makes plays the
// click sound and answers a press; names are unique in the scene, so each element is named
// after the field it fills.
class UiKit final {
 public:
  // The reserved strip at the bottom of the canvas that the banner covers.
  static float BannerStrip();

  static constexpr int kTitleFont = 96;
  static constexpr int kLabelFont = 56;
  static constexpr int kSmallFont = 40;
  // The least height of anything a finger presses: 44 CSS pixels on a phone 390 pixels wide,
  // where the 1080-unit canvas gives a unit 0.36 of a pixel.
  static constexpr float kFingerHeight = 124.0f;

  static constexpr hr::Color kInk{0.13f, 0.15f, 0.21f, 1.0f};
  static constexpr hr::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
  static constexpr hr::Color kPanel{0.21f, 0.25f, 0.36f, 0.97f};
  static constexpr hr::Color kPanelInset{0.14f, 0.17f, 0.26f, 1.0f};
  static constexpr hr::Color kGold{1.0f, 0.80f, 0.22f, 1.0f};
  static constexpr hr::Color kFill{0.17f, 0.72f, 0.63f, 1.0f};

  UiKit(hr::Engine& engine, std::shared_ptr<hr::AudioClip> click)
      : engine_(engine), click_(std::move(click)) {}

  hr::SceneObject& Element(const std::string& name, hr::SceneObject& parent, const Layout& layout);
  hr::Text& Label(const std::string& name, hr::SceneObject& parent, const Layout& layout,
                  std::string text, int fontSize, hr::Color color = hr::colors::kWhite);
  hr::Image& Picture(hr::SceneObject& object, hr::Color color, bool catchesClicks);
  // An image showing the sprite at a resource path (none if the path loads nothing).
  hr::Image& SpriteImage(hr::SceneObject& object, std::string_view path,
                         hr::Color tint = hr::colors::kWhite, bool catchesClicks = false);

  // The click sound on an object that takes clicks.
  void AddClickSound(hr::SceneObject& object);
  // Click sound and press feedback on an object that already has its face.
  hr::Button& MakeButton(hr::SceneObject& object);
  // A button with a face of the style and, if given, a caption across it.
  hr::Button& StyledButton(const std::string& name, hr::SceneObject& parent, const Layout& layout,
                           ButtonStyle style, std::string caption = {}, int fontSize = kLabelFont);
  // A full-screen dim that takes every click the panel above it does not.
  hr::SceneObject& Backdrop(const std::string& name, hr::SceneObject& parent);
  // A panel's body: its flat face and its title along the top.
  hr::SceneObject& Panel(const std::string& name, hr::SceneObject& parent, const Layout& layout,
                         std::string title);

 private:
  hr::Engine& engine_;
  std::shared_ptr<hr::AudioClip> click_;
};

}  // namespace app
