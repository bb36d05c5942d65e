// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonTestSupport.h"

namespace common_test {
namespace {

using enum EGameEvent;
using Strings = std::vector<std::string>;

// Checks that an observer of the event center sees broadcasts without altering them. The fixture
// connects a handler that writes "observed", the event's name and its arguments into the same log
// the probes write to, so one list shows both what was seen and in which order. The tests register
// probes, broadcast, and compare the complete log.
class BroadcastObserverTest : public EventCenterFixture {
 protected:
  BroadcastObserverTest()
      : connection(EventCenter::OnBroadcast().Connect([this](EGameEvent id, const Strings& args) {
          std::string line = EGameEventName(id);
          for (const std::string& arg : args) line += " " + arg;
          log.calls.push_back("observed " + line);
        })) {}

  // A member, so that a test can disconnect the observer halfway, as the second one does.
  hr::Connection connection;
};

TEST_F(BroadcastObserverTest, EveryBroadcastIsSeenWithItsArgumentsBeforeItsListenersRun) {
  Probe router(log, "router");
  EventCenter::AddListener(eGameEvent_AdsWatchFinishGetReward,
                           Callback<AdsType>(router, &Probe::OnAds));
  EventCenter::AddListenerOutValue(eGameEvent_UnlockNewItem,
                                   CallbackReturnValue<int, bool>(router, &Probe::IsEven));
  // The record carries one parameter, which the observer prints as "1 params"; no listener is
  // registered for its event.
  CEvent record(eGameEvent_RefreshStoreItem);
  record.AddParam("page", 2);

  EventCenter::Broadcast(eGameEvent_AdsWatchFinishGetReward, AdsType::TripleReward);
  EventCenter::Broadcast(eGameEvent_RewardVideoSuccess, true);  // nobody listens: still seen
  EventCenter::Broadcast(eGameEvent_OnCoinChange);
  EventCenter::BroadcastReturnValue<int, bool>(eGameEvent_UnlockNewItem, 7);
  EventCenter::SendEvent(record);

  // The observer prints an ads type by name, the probe as its number: TripleReward gives
  // "router:ads1". IsEven logs just the label, hence the bare "router" after the 7.
  EXPECT_EQ(log.calls, (Strings{"observed eGameEvent_AdsWatchFinishGetReward TripleReward",
                                "router:ads1", "observed eGameEvent_RewardVideoSuccess true",
                                "observed eGameEvent_OnCoinChange",
                                "observed eGameEvent_UnlockNewItem 7", "router",
                                "observed eGameEvent_RefreshStoreItem "
                                "CEvent(eGameEvent_RefreshStoreItem, 1 params)"}));
}

TEST_F(BroadcastObserverTest, WatchingChangesNothingOfWhatABroadcastDoes) {
  Probe listener(log, "l");
  EventCenter::AddListener(eGameEvent_AdsWatchFinishGetReward,
                           Callback<AdsType>(listener, &Probe::OnAds));
  // A broadcast of the wrong signature still fails the same way, and is still seen.
  EXPECT_THROW(EventCenter::Broadcast(eGameEvent_AdsWatchFinishGetReward, 5),
               EventCenter::BroadcastException);
  connection.Disconnect();
  EventCenter::Broadcast(eGameEvent_AdsWatchFinishGetReward, AdsType::GetKey);
  // The int 5 was seen before the mismatch threw, and no probe ran for it. After the disconnect,
  // the GetKey broadcast leaves just the listener's own "l:ads3".
  EXPECT_EQ(log.calls, (Strings{"observed eGameEvent_AdsWatchFinishGetReward 5", "l:ads3"}));
}

}  // namespace
}  // namespace common_test
