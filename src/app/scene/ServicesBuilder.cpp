// SPDX-License-Identifier: MIT
#include "app/scene/ServicesBuilder.h"

#include "platform/engine/SceneObject.h"
#include "services/AdsController.h"
#include "services/FreeAdsUIController.h"
#include "services/NotchScreen.h"
#include "services/VibrateController.h"

namespace app {

// SceneBuilder's callback returns each root inactive, so these components wake only at its later
// activation, in the order of these calls.
void ServicesBuilder::Build() {
  // Each root name must be unique across the scene, since registration asserts on a duplicate.
  root_("AdsController").Add<AdsController>();
  root_("FreeAdsUIController").Add<FreeAdsUIController>();
  root_("VibrateController").Add<VibrateController>();
  root_("NotchScreen").Add<NotchScreen>();
}

}  // namespace app
