// SPDX-License-Identifier: MIT
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

namespace hr {
namespace {

struct Drawn {
  Graphic* graphic;
  int sortingOrder;
};

// Depth first in hierarchy order, which is back to front within a canvas.
void CollectDrawn(SceneObject& object, const Canvas* canvas, std::vector<Drawn>& out) {
  if (!object.activeFlag()) return;
  if (const Canvas* own = object.Get<Canvas>()) {
    if (!own->enabled()) return;
    canvas = own;
  }
  if (canvas)
    for (Graphic* graphic : object.GetAll<Graphic>())
      if (graphic->enabled()) out.push_back({graphic, canvas->sortingOrder});
  for (const auto& child : object.transform().children())
    if (SceneObject* c = child.get()) CollectDrawn(*c, canvas, out);
}

Button* EnabledButton(const SceneObject& object) {
  for (Button* button : object.GetAll<Button>())
    if (button->isEnabledAndShown()) return button;
  return nullptr;
}

bool WantsClick(const Component& component) {
  return component.WantsPointerClick() && component.isEnabledAndShown();
}

// The hit object or the nearest parent that handles clicks.
SceneObject* FindHandler(SceneObject& hit) {
  for (SceneObject* o = &hit; o; o = o->parentObject()) {
    if (EnabledButton(*o)) return o;
    for (const auto& c : o->components())
      if (!c->destroyPending() && WantsClick(*c)) return o;
  }
  return nullptr;
}

// A click hook may deactivate or destroy anything, its own object included; resolve every
// component afresh before telling it.
void Deliver(SceneObject& handler) {
  const Ref<Button> button(EnabledButton(handler));
  std::vector<Ref<Component>> targets;
  for (const auto& c : handler.components())
    if (c->id() == button.id() || WantsClick(*c)) targets.emplace_back(c.get());
  for (const auto& ref : targets) {
    if (ref.id() == button.id()) {
      if (Button* b = button.get()) b->Press();
      continue;
    }
    Component* c = ref.get();
    if (c && !c->destroyPending() && WantsClick(*c)) c->OnPointerClick();
  }
}

}  // namespace

UiSystem& UiSystem::Instance() {
  UiSystem* system = Engine::Current().Get<UiSystem>();
  assert(system && "the UI system is not installed");
  return *system;
}

std::vector<Graphic*> UiSystem::DrawOrder(const Engine& engine) {
  std::vector<Drawn> drawn;
  for (SceneObject* root : engine.Roots()) CollectDrawn(*root, nullptr, drawn);
  std::stable_sort(drawn.begin(), drawn.end(),
                   [](const Drawn& a, const Drawn& b) { return a.sortingOrder < b.sortingOrder; });
  std::vector<Graphic*> graphics;
  graphics.reserve(drawn.size());
  for (const Drawn& d : drawn) graphics.push_back(d.graphic);
  return graphics;
}

Graphic* UiSystem::Raycast(glm::vec2 screenPoint) {
  if (Canvas::ScaleFactor() <= 0.0f) return nullptr;
  const glm::vec2 canvasPoint = Canvas::ScreenToCanvas(screenPoint);
  const std::vector<Graphic*> graphics = DrawOrder(Engine::Current());
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    Graphic* graphic = *it;
    if (!graphic->raycastTarget) continue;
    const Rect rect = UiRect::CanvasRectOf(graphic->sceneObject());
    if (!rect.empty() && rect.Contains(canvasPoint)) return graphic;
  }
  return nullptr;
}

glm::vec2 UiSystem::ScreenCenter(const SceneObject& object) {
  return Canvas::CanvasToScreen(UiRect::CanvasRectOf(object).center());
}

const SceneObject* UiSystem::HandlerAt(glm::vec2 screenPoint) {
  Graphic* hit = Raycast(screenPoint);
  return hit ? FindHandler(hit->sceneObject()) : nullptr;
}

bool UiSystem::Click(glm::vec2 screenPoint) {
  Graphic* hit = Raycast(screenPoint);
  SceneObject* handler = hit ? FindHandler(hit->sceneObject()) : nullptr;
  const Button* button = handler ? EnabledButton(*handler) : nullptr;
  const bool delivered = handler && !(button && !button->interactable);
  clicks_.Emit({screenPoint, hit ? &hit->sceneObject() : nullptr, handler, delivered});
  // A refused press is still a click on the object: its click sound plays, its list does not.
  if (handler) Deliver(*handler);
  return delivered;
}

void UiSystem::DispatchPointer(Engine& engine) {
  // Each click sees what the clicks before it did (a panel that one click closes is gone).
  const std::vector<glm::vec2> clicks = Input::Clicks();
  for (glm::vec2 click : clicks) Click(click);
  const std::vector<KeyCode> keys = Input::KeysDown();
  for (KeyCode key : keys) {
    if (key == KeyCode::None) continue;
    if (PadNavigation::IsPadKey(key) && !navigation_.Plays(engine))
      navigation_.Handle(engine, *this, key);
    else
      PressShortcuts(engine, PadNavigation::ShortcutOf(key));
  }
  navigation_.Follow(engine);
}

void UiSystem::PressShortcuts(const Engine& engine, KeyCode key) {
  // Found first and pressed after, each resolved afresh: a press may hide or destroy others.
  std::vector<Ref<Button>> bound;
  for (SceneObject* object : engine.Objects())
    for (Button* button : object->GetAll<Button>())
      if (button->shortcut == key && button->isEnabledAndShown()) bound.emplace_back(button);
  for (const Ref<Button>& ref : bound)
    if (Button* button = ref.get(); button && WouldTakeClick(*button)) button->Press();
}

bool UiSystem::WouldTakeClick(const Button& button) {
  // A key is the same press as a click on the button: a panel or an advertisement over it
  // swallows both.
  Graphic* hit = Raycast(ScreenCenter(button.sceneObject()));
  return hit && FindHandler(hit->sceneObject()) == &button.sceneObject();
}

}  // namespace hr
