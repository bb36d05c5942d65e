// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "common/EventCenter.h"
#include "common/UserDataPrefs.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tweens.h"
#include "platform/storage/Assets.h"
#include "platform/ui/UiRect.h"
#include "ui/CommonUIControl.h"
#include "ui/InGameUIController.h"
#include "ui/OpenBoxUIController.h"
#include "ui/UIPlaySoundManager.h"

namespace screens_test {

// The result screens and the chest room on bare objects, over the game's own sprites and
// sounds, with a level controller that only keeps the level number and the bare home screen
// that resets it.
class ResultScreensTest : public ScreensTest {
 protected:
  // Every frame the helpers run has this length, so delays turn into the same number of frames on
  // any machine.
  static constexpr float kStep = 1.0f / 60.0f;
  using Prefs = Tandel::Client::Game::Common::UserDataPrefs;

  // The order of the steps counts: the assets are in place before anything is built, and
  // BuildChest precedes BuildResults, which refers to the chest room. Every root stays inactive
  // until the loop at the end, so no component wakes with half of its fields bound.
  ResultScreensTest() {
    engine.Install<hr::Tweens>();
    previousRoot = hr::Assets::Root();
    hr::Assets::SetRoot(std::filesystem::path(HR_SOURCE_DIR) / "resources");
    // A fixed seed makes random rewards come out the same in each run.
    hr::Random::Seed(1);
    BuildLevel();
    BuildHome();
    BuildChest();
    BuildResults();
    BuildSoundPlayer();
    for (hr::SceneObject* root : roots) root->SetActive(true);
    // The room woke with the scene; now it waits hidden, as the screens do.
    chest->sceneObject().SetActive(false);
  }
  ~ResultScreensTest() override {
    hr::Random::ClearScript();
    // Goes back to the root found at the start, which need not be the default one.
    hr::Assets::SetRoot(previousRoot);
  }

  // Adding a half rounds to the nearest frame. For 0.05 seconds the quotient is about 3, and a
  // float just under 3 would otherwise be cut to 2.
  void Seconds(float seconds) { engine.RunFrames(static_cast<int>(seconds / kStep + 0.5f), kStep); }
  void Frames(int count) { engine.RunFrames(count, kStep); }
  // The run's end, then the frames until the win screen shows.
  void Win(int rate, int coins, int keys) {
    level->startRoot->SetActive(false);  // as the run's start hid it
    results->OnShowGameResult(rate, coins, keys);
    // The extra 0.05 seconds are three more frames, so the delay has certainly run out when the
    // test looks.
    Seconds(InGameUIController::kShowWinDelay + 0.05f);
  }
  // The counterpart of Win: it hides the start screen first for the same reason, as
  // NextLevelStarted would otherwise be true from the beginning.
  void Fail() {
    level->startRoot->SetActive(false);
    results->OnGameFail();
    Seconds(InGameUIController::kShowFailDelay + 0.05f);
  }
  // Leaving takes kEnterLevelDelay; a little more lets the hand-over run.
  void Leave() { Seconds(InGameUIController::kEnterLevelDelay + 0.05f); }
  // Broadcasts the event that follows a finished ad, so a test can grant the reward without any ad
  // being played.
  void Reward(AdsType type) {
    Tandel::Client::Game::Common::EventCenter::Broadcast(
        Tandel::Client::Game::Common::EGameEvent::eGameEvent_AdsWatchFinishGetReward, type);
  }
  bool Shown(const hr::Ref<hr::SceneObject>& node) const { return node->activeFlag(); }
  bool Shown(const hr::Ref<hr::Button>& button) const { return button->sceneObject().activeFlag(); }
  // The home screen took over: the level was reset and its start screen shows again.
  bool NextLevelStarted() const { return level->startRoot->activeFlag(); }
  // A key counts as lit by the path of its sprite; an icon without a sprite counts as unlit.
  int LitKeys(const std::vector<hr::Ref<hr::Image>>& icons) const {
    int lit = 0;
    for (const auto& icon : icons)
      if (icon->sprite && icon->sprite->path == InGameUIController::kKeyHeldSprite) ++lit;
    return lit;
  }

  hr::Ref<TestControl> level;
  hr::Ref<InGameUIController> results;
  hr::Ref<OpenBoxUIController> chest;
  // The top-level objects in the order they were built, which is also the order the constructor
  // activates them in.
  std::vector<hr::SceneObject*> roots;

 private:
  // An object without a parent is switched off and queued in roots. A child keeps its own flag on
  // and merely waits under its inactive root, so a node that should start closed has to be
  // switched off separately.
  hr::SceneObject& Ui(const std::string& name, hr::SceneObject* parent = nullptr) {
    hr::SceneObject& object =
        engine.CreateSceneObject(name, parent ? &parent->transform() : nullptr);
    object.Add<hr::UiRect>();
    if (!parent) {
      object.SetActive(false);
      roots.push_back(&object);
    }
    return object;
  }
  template <class T>
  hr::Ref<T> Part(const std::string& name, hr::SceneObject& parent) {
    return hr::Ref<T>(Ui(name, &parent).Add<T>());
  }

  void BuildLevel() {
    hr::SceneObject& object = Ui("TestControl");
    TestControl& control = object.Add<TestControl>();
    // Win and Fail switch this node off, and NextLevelStarted looks for it to be on again.
    control.startRoot = hr::Ref<hr::SceneObject>(Ui("startRoot", &object));
    level = hr::Ref<TestControl>(control);
  }

  // The home screen the result screens hand over to; it resets the level.
  void BuildHome() { Ui("CommonUIControl").Add<CommonUIControl>(); }

  void BuildChest() {
    hr::SceneObject& room = Ui("openBoxNode");
    OpenBoxUIController& c = room.Add<OpenBoxUIController>();
    // The five lists run in parallel: index i in each belongs to the same box, so every pass has
    // to add one entry to all of them.
    for (int i = 0; i < OpenBoxUIController::kBoxCount; ++i) {
      const std::string n = std::to_string(i);
      c.rewardBgImages.push_back(Part<hr::Image>("rewardBgImages" + n, room));
      c.openLightImages.push_back(Part<hr::Image>("openLightImages" + n, room));
      c.rewardObjs.push_back(Part<hr::Image>("rewardObjs" + n, room));
      c.coinRewardNumTexts.push_back(Part<hr::Text>("coinRewardNumTexts" + n, room));
      c.boxImage.push_back(Part<hr::Image>("boxImage" + n, room));
    }
    for (int i = 0; i < 3; ++i)
      c.keyCountImage.push_back(Part<hr::Image>("keyCountImage" + std::to_string(i), room));
    c.haveKeyNode_1 = hr::Ref<hr::SceneObject>(Ui("haveKeyNode_1", &room));
    c.haveKeyNode_2 = hr::Ref<hr::SceneObject>(Ui("haveKeyNode_2", &room));
    c.adsGetKeyBtn = Part<hr::Button>("adsGetKeyBtn", room);
    c.cancelGetKeyBtn = Part<hr::Button>("cancelGetKeyBtn", room);
    c.continueBtn = Part<hr::Button>("continueBtn", room);
    c.finalRewardImage = Part<hr::Image>("finalRewardImage", room);
    // BuildResults reads this reference, so it has to be set by the time that runs.
    chest = hr::Ref<OpenBoxUIController>(c);
  }

  void BuildResults() {
    hr::SceneObject& root = Ui("InGameUIController");
    InGameUIController& r = root.Add<InGameUIController>();
    r.winNode = hr::Ref<hr::SceneObject>(Ui("winNode", &root));
    r.failNode = hr::Ref<hr::SceneObject>(Ui("failNode", &root));
    r.unlockNewItemNode = hr::Ref<hr::SceneObject>(Ui("unlockNewItemNode", &root));
    // The chest room itself, not a new node: when the result screen opens it, the tests see the
    // same object through chest.
    r.openBoxNode = hr::Ref<hr::SceneObject>(chest->sceneObject());
    // The chest room is not in this list because it is a root of its own, which the constructor
    // hides after it has woken.
    for (auto* node : {&r.winNode, &r.failNode, &r.unlockNewItemNode}) (*node)->SetActive(false);
    r.nomalGetBtn = Part<hr::Button>("nomalGetBtn", *r.winNode);
    r.nomalCountText = Part<hr::Text>("nomalCountText", *r.winNode);
    r.adsGetBtn = Part<hr::Button>("adsGetBtn", *r.winNode);
    r.adsGetCountText = Part<hr::Text>("adsGetCountText", *r.winNode);
    // The reward parts hang below the win screen through this node, so hiding the win screen hides
    // them too.
    r.rewardNode = hr::Ref<hr::SceneObject>(Ui("rewardNode", &*r.winNode));
    r.bgRewardImage = Part<hr::Image>("bgRewardImage", *r.rewardNode);
    r.fillRewardImage = Part<hr::Image>("fillRewardImage", *r.rewardNode);
    // Set by hand, as no scene is loaded that would bring the image type along.
    r.fillRewardImage->type = hr::ImageType::Filled;
    r.fillText = Part<hr::Text>("fillText", *r.rewardNode);
    for (int i = 0; i < 3; ++i)
      r.resultImages.push_back(Part<hr::Image>("resultImages" + std::to_string(i), *r.winNode));
    r.rateText = Part<hr::Text>("rateText", *r.winNode);
    r.rateRedoubleText = Part<hr::Text>("rateRedoubleText", *r.winNode);
    r.unlockAdsBtn = Part<hr::Button>("unlockAdsBtn", *r.unlockNewItemNode);
    r.loseUnlockBtn = Part<hr::Button>("loseUnlockBtn", *r.unlockNewItemNode);
    r.unlockImage = Part<hr::Image>("unlockImage", *r.unlockNewItemNode);
    r.failSkipBtn = Part<hr::Button>("failSkipBtn", *r.failNode);
    r.backSkipBtn = Part<hr::Button>("backSkipBtn", *r.failNode);
    results = hr::Ref<InGameUIController>(r);
  }

  // Built without Ui because a sound player needs no rect. It therefore has to do by itself what
  // Ui does for roots: switch the object off before adding components, and queue it for the
  // constructor to activate.
  void BuildSoundPlayer() {
    hr::SceneObject& object = engine.CreateSceneObject("UIPlaySoundManager");
    object.SetActive(false);
    auto& player = object.Add<UIPlaySoundManager>();
    player.soundSource = hr::Ref<hr::SoundSource>(object.Add<hr::SoundSource>());
    roots.push_back(&object);
  }

  std::filesystem::path previousRoot;
};

}  // namespace screens_test
