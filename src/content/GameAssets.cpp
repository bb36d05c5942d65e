// SPDX-License-Identifier: MIT
#include "content/GameAssets.h"

#include <string>

#include "common/UserDataPrefs.h"
#include "content/GameContent.h"
#include "content/SectionLoader.h"
#include "gameplay/SectionGround.h"
#include "gameplay/WalkType.h"
#include "platform/storage/AssetManifest.h"

namespace {

using Kind = hr::AssetManifest::Kind;
using Tandel::Client::Game::Common::UserDataPrefs;

// The paths as the level controller and the runner build them.
constexpr const char* kButtonIconFolder = "Texture/";
// Completed by a catalogue id: 7 gives "Texture/Charactor/Skin_7".
constexpr const char* kSkinPrefix = "Texture/Charactor/Skin_";

}  // namespace

// Paths are put together here from prefixes and must match what the loading code asks for. Icons
// come from the CanUsePrefabs pools alone, not from StartPoint or EndPoint; a null table or an
// empty reference is skipped. Pieces that share a walk type register the same path again, as
// nothing here filters repeats.
void GameAssets::Require(const GameContent& content) {
  hr::AssetManifest::Require(SectionLoader::kCoinSound, Kind::Sound);
  if (content.levels)
    for (const LevelConfig& recipe : content.levels->Configs)
      for (const auto& ref : recipe.CanUsePrefabs)
        if (SectionGround* piece = ref.get())
          hr::AssetManifest::Require(
              kButtonIconFolder + std::string(WalkTypeName(piece->walkType())), Kind::Sprite);
  for (const auto catalogue :
       {UserDataPrefs::ITEM_DATA_IDS_COMMON, UserDataPrefs::ITEM_DATA_IDS_RARE,
        UserDataPrefs::ITEM_DATA_IDS_LEGENDARY})
    for (const int id : catalogue)
      hr::AssetManifest::Require(kSkinPrefix + std::to_string(id), Kind::Texture);
}
