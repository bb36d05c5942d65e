// SPDX-License-Identifier: MIT
#include "ui/UGUIPlaySound.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/UIPlaySoundManager.h"

// Plays an element's click sound through the shared player, if there is one. Each click asks
// canPlay() first; an element without a button passes.
bool UGUIPlaySound::canPlay() const {
  if (!enabled()) return false;
  const hr::Button* button = sceneObject().Get<hr::Button>();
  return !button || button->enabled();
}

void UGUIPlaySound::OnPointerClick() {
  if (!canPlay()) return;
  if (UIPlaySoundManager* player = UIPlaySoundManager::Instance.get())
    player->PlaySound(audioClip, volume, pitch);
}
