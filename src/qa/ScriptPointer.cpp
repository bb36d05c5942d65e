// SPDX-License-Identifier: MIT
#include "qa/ScriptPointer.h"

#include <fmt/format.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

// Turns an object into a queued click at its screen centre, after refusing in turn one that is
// null or being destroyed, has no RectTransform or is inactive, so the message names the first
// obstacle.
std::string ScriptPointer::ClickCentre(const hr::GameObject* object, const std::string& name) {
  if (!object || object->destroyPending()) return fmt::format("there is no object \"{}\"", name);
  if (!object->GetComponent<hr::RectTransform>())
    return fmt::format("\"{}\" is not a UI object", name);
  if (!object->activeInHierarchy()) return fmt::format("\"{}\" is not active", name);
  hr::Input::QueueClick(hr::UiSystem::ScreenCenter(*object));
  return {};
}
