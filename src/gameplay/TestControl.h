// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/LevelConfig.h"
#include "gameplay/WalkType.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/storage/PrefRange.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class SectionGround;
class SimpleRunnerControl;

// The hub of a level: its counters, the recipe lookup, the reset, the track build, the
// movement buttons and their hints, the run's coins and the hand-over when a level is passed.
class TestControl final : public hr::Behaviour<TestControl> {
 public:
  static constexpr int kMaxButtons = 3;
  static constexpr float kRivalOffset = 4.0f;      // world units along +z
  static constexpr float kPerfectHintTime = 0.8f;  // seconds
  static constexpr float kHintScale = 1.1f;
  static constexpr float kHintPulse = 0.6f;  // seconds per pulse
  static constexpr int kProgressPerPass = 20;
  static constexpr int kProgressPerUnlock = 100;
  // The last level: far beyond any real play, and far enough from the top of an int that the
  // counters raised per level never overflow.
  static constexpr int kMaxLevel = 1'000'000;
  static constexpr int kMaxGold = 1'000'000'000;
  // What the persistent counters may hold. A save file holding a value outside is damaged; the
  // setters keep every value they store inside.
  static constexpr std::array<hr::PrefRange, 4> kPrefRanges{{
      {"Level", 1, kMaxLevel},
      {"Progress", -kProgressPerUnlock, kProgressPerPass* kMaxLevel},
      {"Gold", 0, kMaxGold},
      {"AimUnlockSkin", 1, kMaxLevel},
  }};

  static inline hr::Ref<TestControl> Instance;
  static inline int MaxRandomTimes = 100;

  hr::Ref<SectionGround> NowSectionGround;
  int TempGem = 0;
  std::shared_ptr<hr::Material> backGround;
  std::shared_ptr<hr::Material> preBackGround1, preBackGround2, preBackGround3;
  std::shared_ptr<hr::Material> wall;
  std::shared_ptr<hr::Material> wall1, wall2, wall3;
  std::shared_ptr<hr::Material> evening, sunset, daybreak;
  std::vector<hr::Ref<hr::Button>> Buttons;
  std::vector<hr::Ref<hr::Image>> ButtonIcons;
  hr::Ref<hr::SceneObject> startRoot;
  hr::Ref<SimpleRunnerControl> Runner;
  std::shared_ptr<LevelsConfig> Configs;
  hr::Ref<hr::SceneObject> LevelPassUI;
  hr::Ref<hr::SceneObject> LevelFailUI;
  hr::Ref<hr::SceneObject> GameUI;
  hr::Ref<hr::Slider> LevelSlide;
  hr::Ref<hr::Text> LevelText;
  hr::Ref<hr::Text> GlobalGem;
  hr::Ref<hr::SceneObject> PerfectHint;
  hr::Ref<hr::Text> LevelTitle;
  hr::Ref<hr::Text> TempGemGet;
  // Opens the skin unlock page for a skin id. The page is a screen above gameplay, so the scene
  // links it here; unlinked, an unlock only moves the counters.
  std::function<void(int Index)> Unlock;

  // Persistent counters, read from and written to the preferences store on every access. A
  // value that a tool put outside the range reads as its nearest bound, so that raising it
  // never overflows; the level reads as it is below the range (level 0 plays entry 0).
  int NowLevel() const;
  void setNowLevel(int value);
  int SkinId() const;
  void setSkinId(int value);
  int Gold() const;
  void setGold(int value);
  int Progress() const;
  void setProgress(int value);
  int NowUnlockSkin() const;
  void setNowUnlockSkin(int value);

  const LevelConfig& Config() const;
  int ConfigIndex() const;
  bool IsPlay() const { return static_cast<bool>(Root); }
  float LevelLength() const { return LevelLength_; }
  hr::SceneObject* root() const { return Root.get(); }
  hr::SceneObject* fakeMap() const { return FakeMap.get(); }
  // The mode each movement button is wired to, in button order.
  std::vector<WalkType> WiredModes() const;
  hr::Button* ButtonFor(WalkType mode) const;
  hr::Button* actingButton() const { return ActingButton.get(); }

  void ResetLevel();
  hr::SceneObject* CreateMap();
  SectionGround* RandomPrefab();
  void SetButtons();
  void HintButton(WalkType type);
  void StopHint(WalkType type);
  void PerfectAct();
  void PerfectDelay();
  void AddGem(int Count);
  void TempGemToOwn();
  void UpdateLevelPassUI();
  void UnlockSkin();
  float GetPassValue() const;

  // "999", "1.0k", "25.0k": coins as the counters show them.
  static std::string ShortCoins(int value);

  void OnCreate() override;      // registers the instance
  void OnFirstFrame() override;  // resets the first level
  void OnFrame() override;       // progress bar and the debug hint key
  void OnDestroyed() override;
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  void ApplyTheme();
  hr::SceneObject& PlacePiece(const SectionGround& piece, glm::vec3 at);

  hr::Ref<hr::SceneObject> Root;
  hr::Ref<hr::SceneObject> FakeMap;
  float LevelLength_ = 0.0f;
  std::map<WalkType, hr::Ref<hr::Button>> CorrectAnswer;
  std::vector<std::pair<WalkType, hr::Ref<hr::Button>>> wiredOrder_;
  hr::Ref<hr::Button> ActingButton;
};
