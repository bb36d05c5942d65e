// SPDX-License-Identifier: MIT
#include "ui/ScreenAssets.h"

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "common/UserDataPrefs.h"
#include "platform/storage/AssetManifest.h"
#include "ui/CommonUIControl.h"
#include "ui/GameProgress.h"
#include "ui/InGameUIController.h"
#include "ui/MusicPlayer.h"
#include "ui/OpenBoxUIController.h"
#include "ui/OrnamentUIItem.h"
#include "ui/RunSoundEffects.h"
#include "ui/UnlockPage.h"

namespace {

using Kind = hr::AssetManifest::Kind;
using Tandel::Client::Game::Common::UserDataPrefs;

// Declares to the asset manifest, as sprites or sounds, the paths that screens load during play.
// Require is the one entry: it goes through every skin id of the three catalogues, then the fixed
// sprites, then the sounds. The paths come from the constants of the screen classes, so a changed
// constant is followed here, while a newly added one has to be listed by hand.
void Sprite(std::string_view path) {
  hr::AssetManifest::Require(path, Kind::Sprite);
}

void Sound(std::string_view path) {
  hr::AssetManifest::Require(path, Kind::Sound);
}

// What is shown for every skin of the catalogues: its icon in the store, on the result screens
// and in the chest room, and its pictures on the progress and unlock widgets.
void SkinPictures() {
  // A skin id added to one of these catalogues needs all six pictures below.
  for (const auto catalogue :
       {UserDataPrefs::ITEM_DATA_IDS_COMMON, UserDataPrefs::ITEM_DATA_IDS_RARE,
        UserDataPrefs::ITEM_DATA_IDS_LEGENDARY})
    for (const int id : catalogue) {
      Sprite(std::string(OrnamentUIItem::kIconPath) + std::to_string(id));
      Sprite(InGameUIController::kSkinSpritePath + std::to_string(id));
      Sprite(OpenBoxUIController::kSkinSpritePath + std::to_string(id));
      // These three constants are patterns with a place for the id, not prefixes to append it to.
      // fmt::runtime puts off the check of the pattern until this call, so a malformed one throws
      // here instead of failing to compile.
      Sprite(fmt::format(fmt::runtime(UnlockPage::kIconPath), id));
      Sprite(fmt::format(fmt::runtime(GameProgress::kIconPath), id));
      Sprite(fmt::format(fmt::runtime(GameProgress::kBackgroundPath), id));
    }
}

}  // namespace

void ScreenAssets::Require() {
  SkinPictures();
  // A braced list in a range-for needs elements of one type, so a constant of another type cannot
  // simply join it.
  for (const std::string_view path :
       {CommonUIControl::kSoundOnSprite, CommonUIControl::kSoundOffSprite,
        CommonUIControl::kShockOnSprite, CommonUIControl::kShockOffSprite,
        CommonUIControl::kTabSelectedSprite, CommonUIControl::kTabSprite,
        OrnamentUIItem::kEquippedFrame, OrnamentUIItem::kOwnedFrame, OrnamentUIItem::kLockedFrame})
    Sprite(path);
  for (const char* path :
       {InGameUIController::kKeyHeldSprite, InGameUIController::kKeyMissingSprite,
        OpenBoxUIController::kClosedBoxSprite, OpenBoxUIController::kOpeningBoxSprite,
        OpenBoxUIController::kRewardBgClosedSprite, OpenBoxUIController::kRewardBgOpenSprite,
        OpenBoxUIController::kCoinSprite, OpenBoxUIController::kKeyHeldSprite,
        OpenBoxUIController::kKeyMissingSprite})
    Sprite(path);
  // Reads the same table that RunSoundEffects loads its clips from, so an effect added there is
  // registered too.
  for (const RunSoundEffects::Sound& sound : RunSoundEffects::kSounds) Sound(sound.path);
  Sound(OpenBoxUIController::kOpenSoundPath);
  Sound(MusicPlayer::kDefaultClip);
}
