// SPDX-License-Identifier: MIT
#include "services/IphoneXUIAdapt.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Screen.h"
#include "services/NotchScreen.h"

namespace Tandel::Client::Game::GamePlay {

// Lowers the top edge of its own rectangle by the height that NotchScreen publishes, at once if
// the notch is already known, otherwise from a delayed check that schedules itself again until the
// flag is set.
void IphoneXUIAdapt::OnCreate() {
  uiRect = hr::Ref<hr::UiRect>(sceneObject().Get<hr::UiRect>());
  if (NotchScreen::isNotch) {
    Adapt();
    hr::Debug::Log("@@@@__isNotch_" + std::to_string(NotchScreen::SafeAreaHeight));
    return;
  }
  CallLater("WaitNotchScreen", kCheckSeconds, [this] { WaitNotchScreen(); });
}

void IphoneXUIAdapt::WaitNotchScreen() {
  if (!NotchScreen::isNotch || isNeedAdapt) {
    hr::Debug::Log(std::string("@@@@__isNotch_") + (NotchScreen::isNotch ? "True" : "False"));
    CallLater("WaitNotchScreen", kCheckSeconds, [this] { WaitNotchScreen(); });
    return;
  }
  hr::Debug::Log("@@@@__isNotch_" + std::to_string(NotchScreen::SafeAreaHeight));
  Adapt();
}

void IphoneXUIAdapt::Adapt() {
  isNeedAdapt = true;
  // Negative because the top edge moves down: a height of 80 gives an offset of -80. It is set
  // rather than added, so repeating the call does not move the edge further.
  if (hr::UiRect* rect = uiRect.get())
    rect->setOffsetMax({0.0f, -static_cast<float>(NotchScreen::SafeAreaHeight)});
}

bool IphoneXUIAdapt::CheckIsIpad() {
  std::string model = hr::Screen::deviceModel();
  // Goes through unsigned char because tolower is undefined for negative values.
  std::transform(model.begin(), model.end(), model.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto first = model.find_first_not_of(" \t\r\n\f\v");
  // The npos test comes first because compare throws on a position past the end, as with a blank
  // model.
  return first != std::string::npos && model.compare(first, 4, "ipad") == 0;
}

void IphoneXUIAdapt::VisitRefs(const hr::RefVisitor& visit) {
  visit(blackRectTransform);
  visit(uiRect);
}

}  // namespace Tandel::Client::Game::GamePlay
