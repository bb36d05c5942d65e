// SPDX-License-Identifier: MIT
#include "qa/ScriptPointer.h"

#include <fmt/format.h>

#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

// Checks for a null or dying object first, since the later checks read it, then for a UiRect, then
// for being shown. A click that passes is only queued, at the object's screen centre.
std::string ScriptPointer::ClickCentre(const hr::SceneObject* object, const std::string& name) {
  if (!object || object->destroyPending()) return fmt::format("there is no object \"{}\"", name);
  if (!object->Get<hr::UiRect>()) return fmt::format("\"{}\" is not a UI object", name);
  if (!object->isShown()) return fmt::format("\"{}\" is not active", name);
  hr::Input::QueueClick(hr::UiSystem::ScreenCenter(*object));
  return {};
}
