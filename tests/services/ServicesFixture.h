// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/AdsType.h"
#include "common/EventCenter.h"
#include "common/UserDataPrefs.h"
#include "platform/audio/MasterVolume.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Screen.h"
#include "platform/sdk/Ad.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/storage/Assets.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UiSystem.h"
#include "services/AdsController.h"
#include "services/FreeAdsUIController.h"

namespace services_test {

using Tandel::Client::Game::Common::EGameEvent;
using Tandel::Client::Game::Common::EventCenter;
using Tandel::Client::Game::Common::UserDataPrefs;
using Strings = std::vector<std::string>;

inline void ClearEventTable() {
  for (int id = 0; id <= static_cast<int>(EGameEvent::eGameEvent_ChangeEquipItem); ++id)
    EventCenter::RemoveAllListener(static_cast<EGameEvent>(id));
}

// The three events of a rewarded flow as the screens would hear them, with the thread each
// arrived on.
class RewardLog final {
 public:
  RewardLog() {
    EventCenter::AddListener(EGameEvent::eGameEvent_RewardVideoSuccess,
                             Callback<bool>(*this, &RewardLog::OnSuccess));
    EventCenter::AddListener(EGameEvent::eGameEvent_AdsWatchFinishGetReward,
                             Callback<AdsType>(*this, &RewardLog::OnReward));
    EventCenter::AddListener(EGameEvent::eGameEvent_AdsWatchFail,
                             Callback<AdsType>(*this, &RewardLog::OnFail));
  }
  void OnSuccess(bool success) { Add(success ? "success" : "success(false)"); }
  void OnReward(AdsType type) { Add("reward " + AdsTypeName(type)); }
  void OnFail(AdsType type) { Add("fail " + AdsTypeName(type)); }

  Strings Take() { return std::exchange(heard, {}); }
  bool allOnMainThread = true;

 private:
  void Add(std::string what) {
    allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread_;
    heard.push_back(std::move(what));
  }
  Strings heard;
  std::thread::id mainThread_ = std::this_thread::get_id();
};

// A game with the ads controller and the router on a deterministic simulated network, the
// committed ad unit ids and a fresh save. Everything process-wide that the services touch is
// put back afterwards.
class ServicesFixture : public ::testing::Test {
 protected:
  explicit ServicesFixture(hr::AdNetwork::Options options = {}) {
    hr::Debug::SetConsoleEnabled(false);
    ClearEventTable();
    previousPrefs = hr::Preferences::Bind(prefs);
    hr::Assets::SetRoot(std::filesystem::path(HR_SOURCE_DIR) / "resources");
    hr::Analytics::Reset();
    hr::Random::Seed(1);
    hr::Random::ClearScript();
    hr::Screen::Reset();
    engine = std::make_unique<hr::Engine>();
    engine->Install<hr::UiSystem>();
    network = &engine->Install<hr::AdNetwork>(options);
    rewards = std::make_unique<RewardLog>();
  }
  ~ServicesFixture() override {
    engine.reset();
    rewards.reset();
    ClearEventTable();
    hr::Random::ClearScript();
    hr::MasterVolume::setVolume(1.0f);
    hr::Application::setTargetFrameRate(-1);
    hr::Debug::SetLogEnabled(true);
    hr::Debug::SetConsoleEnabled(true);
    hr::Assets::SetRoot(hr::Assets::DefaultRoot());
    hr::Preferences::Bind(previousPrefs);
  }

  // Makes the controller and the router, each on its own object, as the scene builder does.
  void Boot() {
    ads = &Make<AdsController>("AdsController");
    router = &Make<FreeAdsUIController>("FreeAdsUIController");
    Frames(1);  // the first frame: ids, then the SDK
  }
  // Up and every first load answered.
  void BootAndLoad() {
    Boot();
    Seconds(hr::AdNetwork::kInitializeSeconds + network->policy().rewarded.latency + 0.1);
  }
  template <class T>
  T& Make(const std::string& name) {
    hr::SceneObject& object = engine->CreateSceneObject(name);
    object.SetActive(false);
    T& component = object.Add<T>();
    object.SetActive(true);
    return component;
  }

  void Frames(int count) { engine->RunFrames(count); }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / hr::Time::kFixedStep + 0.5)); }
  void SetPolicy(const char* text) {
    const hr::AdPolicy::Parsed parsed = hr::AdPolicy::Parse(text);
    ASSERT_TRUE(parsed) << parsed.error;
    network->SetPolicy(*parsed.policy);
  }
  void SetMusic(bool on) {
    if (UserDataPrefs::IsOpenMusic() != on) UserDataPrefs::SetMusic();
  }
  // Long enough for a shown rewarded video to be watched and closed by the viewer.
  void WatchRewarded() { Seconds(hr::AdNetwork::kRewardedSeconds + 0.8); }
  void WatchInterstitial() { Seconds(hr::AdNetwork::kInterstitialSeconds + 0.8); }

  std::shared_ptr<hr::MemoryPrefsStore> prefs = std::make_shared<hr::MemoryPrefsStore>();
  std::shared_ptr<hr::PrefsStore> previousPrefs;
  std::unique_ptr<RewardLog> rewards;  // bound by address: made after the table is cleared
  std::unique_ptr<hr::Engine> engine;
  hr::AdNetwork* network = nullptr;
  AdsController* ads = nullptr;
  FreeAdsUIController* router = nullptr;
};

}  // namespace services_test
