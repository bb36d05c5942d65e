// SPDX-License-Identifier: MIT
#include "ui/OrnamentUIItem.h"

#include <exception>
#include <string>

#include "common/EventCenter.h"
#include "common/UserDataPrefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/storage/Assets.h"

using Tandel::Client::Game::Common::EGameEvent;
using Tandel::Client::Game::Common::EventCenter;
using Tandel::Client::Game::Common::UserDataPrefs;

namespace {

// A path that loads nothing leaves the image without a sprite.
void ShowSprite(const hr::Ref<hr::Image>& image, std::string_view path) {
  if (hr::Image* i = image.get()) i->sprite = hr::Assets::Load<hr::Sprite>(path);
}

// A destroyed tile must not keep a stale entry if the table can still drop it; a table that
// never heard of it (or already dropped it) is not worth a failed destruction.
template <class Listener>
void StopListening(EGameEvent id, const Listener& listener) {
  try {
    EventCenter::RemoveListener(id, listener);
  } catch (const std::exception&) {
  }
}

}  // namespace

void OrnamentUIItem::OnCreate() {
  if (hr::Button* button = clickBtn.get()) button->clicked.Connect(*this, [this] { OnBtnClick(); });
  EventCenter::AddListener(EGameEvent::eGameEvent_UnlockNewItem,
                           Callback<int>(*this, &OrnamentUIItem::UnlockNewItem));
  EventCenter::AddListener(EGameEvent::eGameEvent_RefreshStoreItem,
                           Callback<>(*this, &OrnamentUIItem::InitItemInfo));
}

void OrnamentUIItem::OnDestroyed() {
  StopListening(EGameEvent::eGameEvent_RefreshStoreItem,
                Callback<>(*this, &OrnamentUIItem::InitItemInfo));
  StopListening(EGameEvent::eGameEvent_UnlockNewItem,
                Callback<int>(*this, &OrnamentUIItem::UnlockNewItem));
}

void OrnamentUIItem::VisitRefs(const hr::RefVisitor& visit) {
  visit(backGround);
  visit(itemImage);
  visit(clickBtn);
}

void OrnamentUIItem::InitItemInfo() {
  if (!UserDataPrefs::ItemIsUnlock(itemId)) {
    hr::SetActive(itemImage, false);
    ShowSprite(backGround, kLockedFrame);
    return;
  }
  hr::SetActive(itemImage, true);
  ShowSprite(itemImage, std::string(kIconPath) + std::to_string(itemId));
  ShowSprite(backGround,
             itemId == UserDataPrefs::GetNowEquipItemId() ? kEquippedFrame : kOwnedFrame);
}

void OrnamentUIItem::UnlockNewItem(int unlockId) {
  // An unlock changes one tile, so the others skip the redraw.
  if (unlockId == itemId) InitItemInfo();
}

void OrnamentUIItem::OnBtnClick() {
  // A locked or already equipped tile changes nothing and sends no broadcast.
  if (!UserDataPrefs::ItemIsUnlock(itemId) || UserDataPrefs::GetNowEquipItemId() == itemId) return;
  UserDataPrefs::SetNowEquipItemId(itemId);
  // Two tiles change, so all listening tiles redraw: with skin 3 equipped, a tap on 5 must return
  // 3 to the owned frame as well as mark 5. The new id is stored first because the tiles read it
  // while redrawing.
  EventCenter::Broadcast(EGameEvent::eGameEvent_RefreshStoreItem);
}
