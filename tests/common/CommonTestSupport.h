// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/AdsType.h"
#include "common/EventCenter.h"
#include "platform/engine/Debug.h"

namespace common_test {

using Tandel::Client::Game::Common::CEvent;
using Tandel::Client::Game::Common::EGameEvent;
using Tandel::Client::Game::Common::EventCenter;

inline constexpr std::array kAllEvents{
    EGameEvent::eGameEvent_RewardVideoSuccess,      EGameEvent::eGameEvent_AdsWatchFail,
    EGameEvent::eGameEvent_AdsWatchFinishGetReward, EGameEvent::eGameEvent_OnCoinChange,
    EGameEvent::eGameEvent_UnlockNewItem,           EGameEvent::eGameEvent_RefreshStoreItem,
    EGameEvent::eGameEvent_ChangeEquipItem,
};

// Every listener call of every probe, in call order.
struct CallLog {
  std::vector<std::string> calls;
};

// A listener owner that is not an engine object, so it is bound by address. `during` runs
// inside OnEvent, for listeners that change the table while a broadcast walks it.
class Probe final {
 public:
  Probe(CallLog& log, std::string label) : log_(&log), label_(std::move(label)) {}

  void OnEvent() {
    Record(label_);
    if (during) during();
  }
  void OnOther() { Record(label_ + "#other"); }
  void OnInt(int value) { Record(label_ + ":" + std::to_string(value)); }
  void OnBool(bool value) { Record(label_ + (value ? ":true" : ":false")); }
  void OnAds(AdsType type) { Record(label_ + ":ads" + std::to_string(static_cast<int>(type))); }
  void OnRecord(CEvent& evt) { Record(label_ + ":record" + std::to_string(evt.GetParamCount())); }
  void OnInspect() const { Record(label_ + ":const"); }
  bool IsEven(int value) {
    Record(label_);
    return value % 2 == 0;
  }
  int Scaled(int value) {
    Record(label_);
    return value * factor;
  }
  bool Answer() { return true; }
  int FortyTwo() { return 42; }

  std::function<void()> during;
  int factor = 1;

 private:
  void Record(std::string call) const { log_->calls.push_back(std::move(call)); }

  CallLog* log_ = nullptr;
  std::string label_;
};

// The event center is process-wide: every test starts and ends with an empty table.
inline void ClearEventTable() {
  for (EGameEvent eventType : kAllEvents) EventCenter::RemoveAllListener(eventType);
}

// The table as the debug printout shows it.
inline std::vector<std::string> TableLines() {
  hr::LogCapture capture;
  EventCenter::PrEGameEventEventTable();
  std::vector<std::string> lines;
  for (const auto& line : capture.lines()) lines.push_back(line.text);
  return lines;
}

class EventCenterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    hr::Debug::SetConsoleEnabled(false);
    ClearEventTable();
  }
  void TearDown() override {
    ClearEventTable();
    hr::Debug::SetConsoleEnabled(true);
  }

  CallLog log;
};

}  // namespace common_test
