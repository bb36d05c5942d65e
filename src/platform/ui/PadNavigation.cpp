// SPDX-License-Identifier: MIT
#include "platform/ui/PadNavigation.h"

#include <array>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace hr {
namespace {

constexpr Color kFrameColor{1.0f, 0.85f, 0.2f, 1.0f};
// A button further aside than this many times its distance ahead is not in that direction.
constexpr float kConeSlope = 2.0f;
// How much being aside counts against a button, against being ahead.
constexpr float kAsideWeight = 2.0f;

constexpr std::array kPadKeys{KeyCode::PadLeft, KeyCode::PadRight, KeyCode::PadUp, KeyCode::PadDown,
                              KeyCode::PadA};

glm::vec2 CentreOf(const Button& button) {
  return UiRect::CanvasRectOf(button.sceneObject()).center();
}

bool Clickable(const Button& button) {
  return button.isEnabledAndShown() && UiSystem::WouldTakeClick(button);
}

// Canvas units have y up.
glm::vec2 DirectionOf(KeyCode key) {
  switch (key) {
    case KeyCode::PadLeft:
      return {-1.0f, 0.0f};
    case KeyCode::PadRight:
      return {1.0f, 0.0f};
    case KeyCode::PadUp:
      return {0.0f, 1.0f};
    case KeyCode::PadDown:
      return {0.0f, -1.0f};
    default:
      return {0.0f, 0.0f};
  }
}

// How far a button lies from `from` in the direction; infinite if it is not that way at all.
// Without a direction, its distance from the point.
float Cost(glm::vec2 from, glm::vec2 direction, glm::vec2 to) {
  const glm::vec2 offset = to - from;
  if (direction == glm::vec2(0.0f)) return glm::length(offset);
  const float ahead = glm::dot(offset, direction);
  const float aside = std::abs(offset.x * direction.y - offset.y * direction.x);
  if (ahead <= 0.0f || aside > ahead * kConeSlope) return std::numeric_limits<float>::infinity();
  return ahead + aside * kAsideWeight;
}

void Place(UiRect& rect, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
           glm::vec2 size) {
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.sizeDelta = size;
  rect.anchoredPosition = {0.0f, 0.0f};
}

}  // namespace

KeyCode PadNavigation::ShortcutOf(KeyCode key) {
  // Where the movement buttons lie: left, middle and right along the bottom of the screen.
  switch (key) {
    case KeyCode::PadLeft:
      return KeyCode::Alpha1;
    case KeyCode::PadUp:
    case KeyCode::PadDown:
    case KeyCode::PadA:
      return KeyCode::Alpha2;
    case KeyCode::PadRight:
      return KeyCode::Alpha3;
    default:
      return key;
  }
}

bool PadNavigation::IsPadKey(KeyCode key) {
  return ShortcutOf(key) != key;
}

Button* PadNavigation::selected() const {
  return selected_.get();
}

void PadNavigation::Handle(Engine& engine, UiSystem& ui, KeyCode key) {
  if (!IsPadKey(key)) return;
  Button* current = selected_.get();
  if (!current || !Clickable(*current)) {
    // The first press only shows where the selection starts: A presses nothing unseen.
    selected_ = Nearest(engine, KeyCode::None, nullptr);
  } else if (key == KeyCode::PadA) {
    ui.Click(UiSystem::ScreenCenter(current->sceneObject()));
  } else if (Button* next = Nearest(engine, key, current)) {
    selected_ = next;
  }
}

void PadNavigation::Follow(Engine& engine) {
  Button* current = selected_.get();
  if (!current || !Clickable(*current)) {
    selected_ = nullptr;
    if (SceneObject* frame = frame_.get(); frame && frame->activeFlag()) frame->SetActive(false);
    return;
  }
  UiRect& box = Frame(engine);
  if (!frame_->activeFlag()) frame_->SetActive(true);
  const Rect around = UiRect::CanvasRectOf(current->sceneObject());
  box.anchoredPosition = around.min() - glm::vec2(kFrameThickness);
  box.sizeDelta = around.size() + glm::vec2(2.0f * kFrameThickness);
}

bool PadNavigation::Plays(const Engine& engine) const {
  if (!plays_) return false;
  for (SceneObject* object : engine.Objects())
    for (Button* button : object->GetAll<Button>())
      if (PlayedByThePad(*button) && Clickable(*button)) return true;
  return false;
}

bool PadNavigation::PlayedByThePad(const Button& button) {
  for (KeyCode pad : kPadKeys)
    if (button.shortcut == ShortcutOf(pad)) return true;
  return false;
}

Button* PadNavigation::Nearest(const Engine& engine, KeyCode direction, const Button* from) {
  const glm::vec2 origin = from ? CentreOf(*from) : Canvas::kReferenceSize * 0.5f;
  Button* best = nullptr;
  float bestCost = std::numeric_limits<float>::infinity();
  for (SceneObject* object : engine.Objects())
    for (Button* button : object->GetAll<Button>()) {
      if (button == from || PlayedByThePad(*button) || !Clickable(*button)) continue;
      const float cost = Cost(origin, DirectionOf(direction), CentreOf(*button));
      if (cost < bestCost) {
        best = button;
        bestCost = cost;
      }
    }
  return best;
}

// Built the first time a selection shows, and kept across screens.
UiRect& PadNavigation::Frame(Engine& engine) {
  if (UiRect* box = box_.get(); box && frame_.get()) return *box;
  SceneObject& root = engine.CreateSceneObject("PadSelection");
  engine.KeepAcrossScenes(root);
  root.Add<Canvas>().sortingOrder = kSortingOrder;
  SceneObject& box = engine.CreateSceneObject("PadSelectionBox", &root.transform());
  UiRect& boxRect = box.Add<UiRect>();
  Place(boxRect, {0, 0}, {0, 0}, {0, 0}, {0, 0});
  struct Bar {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, size;
  };
  const float t = kFrameThickness;
  const Bar bars[] = {
      {"Left", {0, 0}, {0, 1}, {0, 0.5f}, {t, 0}},
      {"Right", {1, 0}, {1, 1}, {1, 0.5f}, {t, 0}},
      {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, t}},
      {"Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, t}},
  };
  for (const Bar& bar : bars) {
    SceneObject& side = engine.CreateSceneObject(bar.name, &box.transform());
    Place(side.Add<UiRect>(), bar.anchorMin, bar.anchorMax, bar.pivot, bar.size);
    Image& image = side.Add<Image>();
    image.color = kFrameColor;
    image.raycastTarget = false;  // the frame never stands between a click and its button
  }
  frame_ = root;
  box_ = boxRect;
  return boxRect;
}

}  // namespace hr
