// SPDX-License-Identifier: MIT
#include "tools/AssetGenerator.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "common/UserDataPrefs.h"
#include "tools/IconPainter.h"
#include "tools/SkinPainter.h"
#include "tools/SoundSynth.h"

namespace {

namespace fs = std::filesystem;
using Common = Tandel::Client::Game::Common::UserDataPrefs;
using Asset = AssetGenerator::Asset;

// Turns painted textures and synthesized clips into encoded files held in memory, then writes them
// to disk or compares them with what is there. Generate builds the list through Image and Sound,
// which attach the extension; Write and Stale take that list with a root folder, so a check
// compares the very bytes a write would store. Failure to encode an image is thrown, while Write
// reports trouble as text and stops at the first asset that fails.
constexpr const char* kToggles = "Textures/UI/";
constexpr const char* kNewUi = "Textures/NewUI/";
constexpr const char* kSkinIcons = "Texture/SkinIcon/";
// Unlike the folders above, this prefix runs into the file name: id 7 becomes
// Texture/Charactor/Skin_7.png.
constexpr const char* kSkinTextures = "Texture/Charactor/Skin_";

Asset Image(std::string path, const hr::Texture2D& texture) {
  std::vector<std::uint8_t> png = texture.EncodeToPNG();
  if (png.empty()) throw std::runtime_error("cannot encode " + path + ".png");
  return {std::move(path) + ".png", std::move(png)};
}

Asset Sound(std::string path, const hr::AudioClip& clip) {
  return {std::move(path) + ".wav", clip.EncodeWav()};
}

// The order of the three lists here sets the order of the skin files in Generate; an id listed
// twice would be painted twice.
std::vector<int> EverySkin() {
  std::vector<int> ids;
  for (auto catalogue :
       {Common::ITEM_DATA_IDS_COMMON, Common::ITEM_DATA_IDS_RARE, Common::ITEM_DATA_IDS_LEGENDARY})
    ids.insert(ids.end(), catalogue.begin(), catalogue.end());
  return ids;
}

// A file that cannot be opened reads as no bytes, which is how Stale comes to report a missing
// file.
std::vector<std::uint8_t> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A temporary file beside the target, renamed over it once complete.
std::string WriteOne(const fs::path& root, const Asset& asset) {
  const fs::path target = root / asset.path;
  if (asset.bytes.empty()) return asset.path + ": nothing to write";
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error) return target.parent_path().string() + ": " + error.message();
  // The suffix follows the full name, as in Click.wav.tmp, and the folder stays the same, so the
  // rename does not have to cross file systems.
  fs::path temporary = target;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(asset.bytes.data()),
              static_cast<std::streamsize>(asset.bytes.size()));
    // Flushing forces buffered bytes out now, so that a full disk shows here and not in the
    // destructor, which would swallow it; a failed open ends up here too.
    if (!out.flush()) {
      out.close();
      fs::remove(temporary, error);
      return temporary.string() + ": cannot write";
    }
  }
  // The block above has closed the stream, so the file is complete before it takes the target's
  // name.
  fs::rename(temporary, target, error);
  if (error) {
    // Worded before the clean-up, because remove reuses error and would wipe the reason.
    const std::string message = target.string() + ": " + error.message();
    fs::remove(temporary, error);
    return message;
  }
  return {};
}

}  // namespace

std::vector<Asset> AssetGenerator::Generate() {
  using Tile = IconPainter::Tile;
  std::vector<Asset> assets;
  const std::string toggles = kToggles;
  const std::string ui = kNewUi;
  assets.push_back(Image(toggles + "Volume", IconPainter::Sound(true)));
  assets.push_back(Image(toggles + "Mute", IconPainter::Sound(false)));
  assets.push_back(Image(ui + "Haptic", IconPainter::Haptics(true)));
  assets.push_back(Image(ui + "Haptic02", IconPainter::Haptics(false)));
  assets.push_back(Image(ui + "Button4", IconPainter::Tab(true)));
  assets.push_back(Image(ui + "Button2", IconPainter::Tab(false)));
  assets.push_back(Image(ui + "CaseSelect", IconPainter::TileFrame(Tile::Equipped)));
  assets.push_back(Image(ui + "Case Unlock", IconPainter::TileFrame(Tile::Owned)));
  assets.push_back(Image(ui + "CaseLock", IconPainter::TileFrame(Tile::Locked)));
  assets.push_back(Image(ui + "Key2", IconPainter::Key(true)));
  assets.push_back(Image(ui + "GreyKey", IconPainter::Key(false)));
  assets.push_back(Image(ui + "Chest_Close", IconPainter::Chest(false)));
  assets.push_back(Image(ui + "Chest_Open", IconPainter::Chest(true)));
  assets.push_back(Image(ui + "Chest_Bg", IconPainter::ChestBackground(false)));
  assets.push_back(Image(ui + "Case Chest Unlock", IconPainter::ChestBackground(true)));
  assets.push_back(Image(ui + "Gem", IconPainter::Coin()));

  // Progress icons only for the skins a player earns or buys: the rare and common ones.
  std::vector<int> earned(Common::ITEM_DATA_IDS_RARE.begin(), Common::ITEM_DATA_IDS_RARE.end());
  earned.insert(earned.end(), Common::ITEM_DATA_IDS_COMMON.begin(),
                Common::ITEM_DATA_IDS_COMMON.end());
  for (int id : EverySkin()) {
    const std::string number = std::to_string(id);
    const SkinPainter::Pictures skin = SkinPainter::Paint(id);
    assets.push_back(Image(kSkinTextures + number, skin.texture));
    // An id found only in the legendary list stops here with its texture; the others add two
    // icons, three files in all.
    if (std::find(earned.begin(), earned.end(), id) == earned.end()) continue;
    assets.push_back(Image(kSkinIcons + number + "_0", skin.icon));
    assets.push_back(Image(kSkinIcons + number + "_1", skin.iconBackground));
  }
  assets.push_back(Image("Texture/Charactor/Rival", SkinPainter::PaintRival()));

  assets.push_back(Sound("Sound/UI/Click", *SoundSynth::Click()));
  assets.push_back(Sound("Sound/UI/Open Box", *SoundSynth::OpenBox()));
  assets.push_back(Sound("Sound/Music/Background", *SoundSynth::Music()));
  assets.push_back(Sound("Sound/Coin", *SoundSynth::Coin()));
  assets.push_back(Sound("Sound/Run/Press", *SoundSynth::Press()));
  assets.push_back(Sound("Sound/Run/Perfect", *SoundSynth::Perfect()));
  assets.push_back(Sound("Sound/Run/Wrong", *SoundSynth::Wrong()));
  assets.push_back(Sound("Sound/Run/Stop", *SoundSynth::Stop()));
  assets.push_back(Sound("Sound/Run/Win", *SoundSynth::Win()));
  assets.push_back(Sound("Sound/Run/Lose", *SoundSynth::Lose()));
  return assets;
}

std::string AssetGenerator::Write(const fs::path& root, const std::vector<Asset>& assets) {
  std::error_code error;
  // A root that does not exist yet passes, since WriteOne makes the folders; an existing plain
  // file is refused before anything is written.
  if (fs::exists(root, error) && !fs::is_directory(root, error))
    return root.string() + ": not a folder";
  for (const Asset& asset : assets)
    if (std::string message = WriteOne(root, asset); !message.empty()) return message;
  return {};
}

// Goes on after a mismatch, so one run names each differing file; files under root that are not in
// the list go unnoticed.
std::vector<std::string> AssetGenerator::Stale(const fs::path& root,
                                               const std::vector<Asset>& assets) {
  std::vector<std::string> stale;
  for (const Asset& asset : assets)
    if (ReadFile(root / asset.path) != asset.bytes) stale.push_back(asset.path);
  return stale;
}
