// SPDX-License-Identifier: MIT
// The dump's "ui" section.
#include "qa/DumpSections.h"

#include <map>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"

namespace qa::dump {
namespace {

// Lists the live objects that carry a UiRect, keyed by name, with the state of whichever
// components each one has. UiOf filters and sorts them, then UiObjectOf writes each entry. A key
// is left out when its component is absent: no "text" means no Text component, while a null
// "sprite" means an Image without a sprite.
Json UiObjectOf(const hr::SceneObject& object) {
  Json entry{{"active", object.isShown()}};
  if (const auto* text = object.Get<hr::Text>()) entry["text"] = text->text;
  if (const auto* image = object.Get<hr::Image>()) {
    entry["sprite"] = image->sprite ? Json(image->sprite->path) : Json(nullptr);
    if (image->type == hr::ImageType::Filled) entry["fill"] = Num(image->fillAmount());
  }
  if (const auto* button = object.Get<hr::Button>()) entry["interactable"] = button->interactable;
  if (const auto* slider = object.Get<hr::Slider>()) entry["value"] = Num(slider->value());
  entry["scale"] = Vec(object.transform().localScale());
  return entry;
}

Json UiOf(const hr::Engine& engine) {
  // By name, so that the order never depends on how the scene happened to be made.
  std::map<std::string, const hr::SceneObject*> named;
  // emplace keeps the first object stored under a name, so of two that share one, the later in the
  // engine's order is left out.
  for (const hr::SceneObject* object : engine.Objects())
    if (!object->destroyPending() && object->Get<hr::UiRect>())
      named.emplace(object->name(), object);
  Json ui = Json::object();
  for (const auto& [name, object] : named) ui[name] = UiObjectOf(*object);
  return ui;
}

}  // namespace

Json Ui(SessionView& session) {
  return UiOf(session.engine());
}

}  // namespace qa::dump
