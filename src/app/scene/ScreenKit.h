// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Color.h"

namespace hr {
class Button;
class Engine;
class GameObject;
class Image;
class Text;
struct AudioClip;
}  // namespace hr

namespace app {

// Where an element sits in its parent, in canvas units of the 1080 x 1920 reference, y up.
struct Layout {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 size{100.0f};  // beyond the anchors' span
  glm::vec2 position{0.0f};

  static Layout FullScreen() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}}; }
  // Centred at `position`, measured from the parent's bottom centre.
  static Layout FromBottom(glm::vec2 position, glm::vec2 size) {
    return {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, size, position};
  }
  // Centred at `position`, measured from the parent's centre.
  static Layout Centred(glm::vec2 position, glm::vec2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position};
  }
};

// The one look of every full-screen panel: a dimmed backdrop, a title near the top, and its
// buttons in the lower half above the banner strip, in a few styles (primary, secondary, and
// advertisement with its badge). Every button plays the click sound and gives a little when
// pressed.
class ScreenKit final {
 public:
  enum class Style { Primary, Secondary, Advertisement };

  // Nothing may sit in this strip at the bottom of the canvas: the banner covers it.
  static constexpr float kBannerStrip = 150.0f;
  static constexpr int kTitleFontSize = 96;
  static constexpr int kLabelFontSize = 56;
  static constexpr int kSmallFontSize = 40;
  static constexpr glm::vec2 kButtonSize{600.0f, 150.0f};
  // Where the panels' two buttons sit, from the bottom of the canvas: the main one above.
  static constexpr float kUpperButtonY = 470.0f;
  static constexpr float kLowerButtonY = 280.0f;
  static constexpr float kTitleY = 1720.0f;
  static constexpr hr::Color kDimColor{0.04f, 0.04f, 0.08f, 0.88f};
  static constexpr hr::Color kCardColor{0.16f, 0.17f, 0.26f, 0.96f};
  static constexpr hr::Color kPrimaryColor{0.2f, 0.75f, 0.35f, 1.0f};
  static constexpr hr::Color kSecondaryColor{0.85f, 0.86f, 0.9f, 1.0f};
  static constexpr hr::Color kAdvertColor{1.0f, 0.55f, 0.1f, 1.0f};
  static constexpr hr::Color kBadgeColor{0.55f, 0.2f, 0.85f, 1.0f};
  static constexpr hr::Color kDarkText{0.12f, 0.12f, 0.16f, 1.0f};
  static constexpr hr::Color kGoldText{1.0f, 0.85f, 0.2f, 1.0f};
  static constexpr hr::Color kFailText{1.0f, 0.3f, 0.25f, 1.0f};
  static constexpr float kPressScale = 0.92f;    // a pressed button, briefly
  static constexpr float kPressSeconds = 0.08f;  // down, then the same up
  static constexpr const char* kClickSoundPath = "Sound/UI/Click";

  explicit ScreenKit(hr::Engine& engine);

  hr::GameObject& Element(const std::string& name, hr::GameObject& parent, const Layout& layout);
  hr::Text& Label(const std::string& name, hr::GameObject& parent, const Layout& layout,
                  std::string text, int fontSize, hr::Color color = {1.0f, 1.0f, 1.0f, 1.0f});
  hr::Image& Picture(hr::GameObject& object, hr::Color color, bool catchesClicks = false);
  // An image with a sprite of its own, named.
  hr::Image& Icon(const std::string& name, hr::GameObject& parent, const Layout& layout,
                  const std::string& spritePath);
  // A full-screen panel over a dimmed backdrop that shields the game behind it, with its title;
  // built inactive.
  hr::GameObject& Panel(const std::string& name, hr::GameObject& parent, const std::string& title,
                        hr::Color titleColor = {1.0f, 1.0f, 1.0f, 1.0f});
  // A button with its caption; `caption` names the caption's object.
  hr::Button& Button(const std::string& name, hr::GameObject& parent, const Layout& layout,
                     Style style, const std::string& caption);

 private:
  hr::Engine& engine_;
  std::shared_ptr<hr::AudioClip> click_;
};

}  // namespace app
