// SPDX-License-Identifier: MIT
#include "platform/ui/Gui.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace hr {
namespace {

// Runs immediate-mode buttons as one pass per frame. RunGui opens the pass and takes over the
// waiting label requests and the frame's clicks; each Button call then records its rectangle
// through Hit and tries to claim one of them, which TakeFirst removes. EndGui publishes the
// recorded buttons as the last frame and drops what was not claimed.
template <class T, class Pred>
bool TakeFirst(std::vector<T>& list, Pred matches) {
  const auto it = std::find_if(list.begin(), list.end(), matches);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace

bool Gui::Button(const Rect& rect, std::string_view label) {
  if (!Engine::HasCurrent()) return false;
  Gui* gui = Engine::Current().Get<Gui>();
  return gui && gui->Hit(rect, label);
}

Gui& Gui::Instance() {
  Gui* gui = Engine::Current().Get<Gui>();
  assert(gui && "the debug GUI is not installed");
  return *gui;
}

bool Gui::ClickLabel(std::string_view label) {
  const bool drawn = std::any_of(lastFrame_.begin(), lastFrame_.end(),
                                 [&](const Drawn& d) { return d.label == label; });
  if (!drawn) return false;
  requestedLabels_.emplace_back(label);
  return true;
}

void Gui::RunGui(Engine&) {
  inPass_ = true;
  drawing_.clear();
  // Requests made during this pass go into the emptied list and wait for the next one.
  passLabels_ = std::exchange(requestedLabels_, {});
  passClicks_ = Input::Clicks();
}

void Gui::EndGui(Engine&) {
  inPass_ = false;
  lastFrame_ = std::exchange(drawing_, {});
  passLabels_.clear();
  passClicks_.clear();
}

void Gui::OnSceneCleared(Engine&) {
  drawing_.clear();
  lastFrame_.clear();
  requestedLabels_.clear();
  passLabels_.clear();
  passClicks_.clear();
}

bool Gui::Hit(const Rect& rect, std::string_view label) {
  if (!inPass_) return false;
  drawing_.push_back({rect, std::string(label)});
  // A label match returns before the clicks are looked at, so a click in the same rectangle stays
  // for a later button.
  if (TakeFirst(passLabels_, [&](const std::string& l) { return l == label; })) return true;
  return TakeFirst(passClicks_, [&](glm::vec2 p) { return rect.Contains(p); });
}

}  // namespace hr
