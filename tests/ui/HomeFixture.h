// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "common/EventCenter.h"
#include "common/UserDataPrefs.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tweens.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/HeadlessHaptics.h"
#include "platform/storage/Assets.h"
#include "platform/ui/UiRect.h"
#include "ui/CommonUIControl.h"
#include "ui/OrnamentUIItem.h"

namespace screens_test {

using Tandel::Client::Game::Common::EGameEvent;
using Tandel::Client::Game::Common::EventCenter;
using Tandel::Client::Game::Common::UserDataPrefs;

// The home screen as the scene holds it, on the game's own sprites: every field an object of
// its own under one root, the store and the settings panel closed, nine tiles, three tabs.
class HomeTest : public ScreensTest {
 protected:
  // Start gives settingBg a rect of this size, as an object made in code has no scene to take one
  // from.
  static constexpr glm::vec2 kSettingSize{92.0f, 308.0f};

  HomeTest() {
    hr::Debug::SetConsoleEnabled(false);
    // The asset root is shared by the whole process, which is why the destructor puts it back.
    hr::Assets::SetRoot(std::filesystem::path(HR_SOURCE_DIR) / "resources");
  }
  ~HomeTest() override {
    // The screen is destroyed before the shared state is reset, so its components still find the
    // test's haptics and assets while they go.
    engine.DestroyNow(*root);
    hr::Haptics::Reset();
    hr::Random::ClearScript();
    hr::Assets::SetRoot(hr::Assets::DefaultRoot());
  }

  // To be called before any other helper, since home is null until then. All fields are bound
  // while the root is inactive; switching it on is the last step, so the screen comes up with its
  // bindings complete. Saved data that should be there at that moment must be written before this
  // call.
  CommonUIControl& Start(bool haptics = false) {
    hr::Haptics::Use(std::make_unique<hr::HeadlessHaptics>(haptics));
    root->SetActive(false);
    home = &root->Add<CommonUIControl>();
    home->gemsTextPro = Add<hr::Text>("gemsTextPro");
    home->levelText = Add<hr::Text>("levelText");
    home->progressNode = Object("progressNode");
    home->progressNode->SetActive(false);
    home->progressImage = Add<hr::Image>("progressImage", &*home->progressNode);
    home->settingBtn = Add<hr::Button>("settingBtn");
    home->settingNode = Object("settingNode");
    home->settingNode->SetActive(false);
    home->settingBg = Add<hr::Image>("settingBg", &*home->settingNode);
    home->settingBg->sceneObject().Add<hr::UiRect>().SetSize(kSettingSize);
    home->soundBtn = Add<hr::Button>("soundBtn", &*home->settingNode);
    home->soundImage = Add<hr::Image>("soundImage", &*home->settingNode);
    home->shackBtn = Add<hr::Button>("shackBtn", &*home->settingNode);
    home->shackImage = Add<hr::Image>("shackImage", &*home->settingNode);
    home->closeSettingBtn = Add<hr::Button>("closeSettingBtn", &*home->settingNode);
    home->storeBtn = Add<hr::Button>("storeBtn");
    home->startGameBtn = Add<hr::Button>("startGameBtn");
    BuildStore();
    root->SetActive(true);
    return *home;
  }

  void OpenStore() { Press(home->storeBtn); }
  // The tab of a rarity (1 to 3), as the scene binds it.
  hr::Ref<hr::Button> Tab(int type) const {
    // Rarities count from 1 and the list from 0, so rarity 3 reads storeImages[2]. The button sits
    // on the same object as the tab's image, where BuildStore adds it.
    return hr::Ref<hr::Button>(
        home->storeImages[static_cast<std::size_t>(type - 1)]->sceneObject().Get<hr::Button>());
  }
  // A failed ASSERT leaves only this helper. The test that called it carries on, with the failure
  // recorded.
  static void Press(const hr::Ref<hr::Button>& button) {
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->Press()) << button->sceneObject().name() << " did not fire";
  }
  static bool Shown(const hr::Ref<hr::SceneObject>& object) { return object->isShown(); }
  template <class T>
  static bool Shown(const hr::Ref<T>& component) {
    return component->sceneObject().isShown();
  }
  static std::string SpriteOf(const hr::Ref<hr::Image>& image) {
    // A missing sprite becomes a word, so a comparison fails with readable text instead of
    // following a null pointer.
    return image->sprite ? image->sprite->path : "none";
  }

  // The skin ids of the tiles shown, in tile order.
  std::vector<int> ShownIds() const {
    // Holds fewer ids than there are tiles when some tiles are switched off, as on a page that is
    // not full.
    std::vector<int> ids;
    for (const auto& tile : home->storeItem)
      if (tile && tile->sceneObject().activeFlag()) ids.push_back(tile->itemId);
    return ids;
  }
  OrnamentUIItem& TileShowing(int id) const {
    for (const auto& tile : home->storeItem)
      if (tile && tile->sceneObject().activeFlag() && tile->itemId == id) return *tile;
    // The function must return a reference, so after recording the failure it hands back the first
    // tile and lets the test run on.
    ADD_FAILURE() << "no tile shows skin " << id;
    return *home->storeItem.front();
  }
  // Owns the first `count` common skins (the default skin counts as one of them).
  static void OwnCommon(int count) {
    // Starts at 1 because entry 0 is the default skin, counted but not unlocked here. A count of 3
    // unlocks entries 1 and 2; a count of 1 unlocks nothing. The count must not exceed the length
    // of the list.
    for (int i = 1; i < count; ++i)
      UserDataPrefs::UnlockItem(UserDataPrefs::ITEM_DATA_IDS_COMMON[i]);
  }

  // Installed by a field initialiser, so tweens are in the engine before the root is created and
  // well before Start adds the screen.
  hr::Tweens& tweens = engine.Install<hr::Tweens>();
  hr::SceneObject* root = &engine.CreateSceneObject("CommonUIControl");
  CommonUIControl* home = nullptr;

 private:
  // Without a parent the object hangs under root, so destroying root at the end takes everything
  // built here with it.
  hr::Ref<hr::SceneObject> Object(const std::string& name, hr::SceneObject* parent = nullptr) {
    return hr::Ref<hr::SceneObject>(
        engine.CreateSceneObject(name, &(parent ? parent : root)->transform()));
  }
  template <class T>
  hr::Ref<T> Add(const std::string& name, hr::SceneObject* parent = nullptr) {
    return hr::Ref<T>(Object(name, parent)->template Add<T>());
  }

  // Start must have set home before this runs, as everything below is stored through it.
  void BuildStore() {
    home->storeNode = Object("storeNode");
    home->storeNode->SetActive(false);
    hr::SceneObject* store = &*home->storeNode;
    home->closeStoreBtn = Add<hr::Button>("closeStoreBtn", store);
    for (int type = 1; type <= 3; ++type) {
      hr::Ref<hr::Image> tab = Add<hr::Image>("storeImages" + std::to_string(type - 1), store);
      // The type is captured by value, so each tab keeps its own number. home is read through this
      // at the moment of the click.
      tab->sceneObject().Add<hr::Button>().clicked.Connect(
          [this, type] { home->OnStoreTypeClick(type); });
      home->storeImages.push_back(tab);
    }
    for (int i = 0; i < CommonUIControl::kTilesPerPage; ++i) {
      const std::string index = std::to_string(i);
      hr::Ref<OrnamentUIItem> tile = Add<OrnamentUIItem>("storeItem" + index, store);
      // Background and button share the tile's own object, while the item's picture is a child, so
      // it can be switched apart from the tile.
      tile->backGround = tile->sceneObject().Add<hr::Image>();
      tile->clickBtn = tile->sceneObject().Add<hr::Button>();
      tile->itemImage = Add<hr::Image>("itemImage" + index, &tile->sceneObject());
      // The order of these pushes is the tile order that ShownIds reports.
      home->storeItem.push_back(tile);
    }
    home->watchAdsAddCoinBtn = Add<hr::Button>("watchAdsAddCoinBtn", store);
    home->watchAdsAddCoinText = Add<hr::Text>("watchAdsAddCoinText", store);
    home->ramdonUnlocnBtn = Add<hr::Button>("ramdonUnlocnBtn", store);
    home->ramdonUnlocnText = Add<hr::Text>("ramdonUnlocnText", store);
    home->leftBtn = Add<hr::Button>("leftBtn", store);
    home->rightBtn = Add<hr::Button>("rightBtn", store);
  }
};

}  // namespace screens_test
