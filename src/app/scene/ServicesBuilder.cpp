// SPDX-License-Identifier: MIT
#include "app/scene/ServicesBuilder.h"

#include "platform/engine/GameObject.h"
#include "services/AdsController.h"
#include "services/FreeAdsUIController.h"
#include "services/NotchScreen.h"
#include "services/VibrateController.h"

namespace app {

// Asks the root_ callback for a named root object per service and attaches the component to it,
// top to bottom; an empty root_ would throw std::bad_function_call at the first call.
void ServicesBuilder::Build() {
  root_("AdsController").AddComponent<AdsController>();
  root_("FreeAdsUIController").AddComponent<FreeAdsUIController>();
  root_("VibrateController").AddComponent<VibrateController>();
  root_("NotchScreen").AddComponent<NotchScreen>();
}

}  // namespace app
