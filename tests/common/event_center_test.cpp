// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommonTestSupport.h"
#include "platform/engine/Engine.h"

namespace common_test {
namespace {

using enum EGameEvent;
using Strings = std::vector<std::string>;

// --- Misuse: one table of every failure and its exact message ---

enum class Thrown { Listener, Broadcast };

// One misuse case: `arrange` builds the starting table and `act` makes the single call that must
// throw. Both receive the same probe, so a row can add a listener in one step and name it again in
// the other. The steps are plain function pointers, so their lambdas cannot capture and take what
// they need from the probe argument.
struct FailureCase {
  // Used as the last part of the generated test name, so it must be unique in the table and made
  // of letters and digits.
  const char* name;
  // Runs outside the try block of the test: an exception thrown here fails the test instead of
  // passing for the expected one.
  void (*arrange)(Probe&);
  void (*act)(Probe&);
  Thrown thrown;
  // Compared as a whole, so spaces, quotes and the final full stop all count.
  const char* message;
};

// Adjacent literals join into one string, so the line breaks inside a message are not part of it,
// but the space at the end of a piece is. The fixture empties the table around each row, so rows
// may reuse an id.
const FailureCase kFailures[] = {
    {"AddingIntToArgumentlessListeners",
     [](Probe& p) {
       // This first listener gives the entry its type. A signature without arguments is printed as
       // plain "Callback", with no angle brackets.
       EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(p, &Probe::OnEvent));
     },
     [](Probe& p) {
       EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<int>(p, &Probe::OnInt));
     },
     Thrown::Listener,
     "Attempting to add listener with inconsistent signature for event type "
     "eGameEvent_OnCoinChange. Current listeners have type Callback and listener being added has "
     "type Callback<int>"},
    {"AddingValueReturningToCallbackListeners",
     [](Probe& p) {
       EventCenter::AddListener(eGameEvent_UnlockNewItem, Callback<int>(p, &Probe::OnInt));
     },
     [](Probe& p) {
       // Value-returning listeners share the table with the others. Both delegates here take one
       // int, so the return value alone makes them differ.
       EventCenter::AddListenerOutValue(eGameEvent_UnlockNewItem,
                                        CallbackReturnValue<int, bool>(p, &Probe::IsEven));
     },
     Thrown::Listener,
     "Attempting to add listener with inconsistent signature for event type "
     "eGameEvent_UnlockNewItem. Current listeners have type Callback<int> and listener being "
     "added has type CallbackReturnValue<int, bool>"},
    {"AddingNullListenerOfAnotherType",
     [](Probe& p) {
       // The next step adds a null listener. Its type is checked before its emptiness is
       // considered, so it is refused although it would have added nothing; a null listener of the
       // matching type is accepted.
       EventCenter::AddListener(eGameEvent_AdsWatchFinishGetReward,
                                Callback<AdsType>(p, &Probe::OnAds));
     },
     [](Probe&) { EventCenter::AddListener(eGameEvent_AdsWatchFinishGetReward, Callback<bool>()); },
     Thrown::Listener,
     "Attempting to add listener with inconsistent signature for event type "
     "eGameEvent_AdsWatchFinishGetReward. Current listeners have type Callback<AdsType> and "
     "listener being added has type Callback<bool>"},
    {"RemovingFromUnknownId",
     [](Probe& p) {
       // Fills a different id from the one used below, so the lookup fails for the id itself and
       // not because the table is empty.
       EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(p, &Probe::OnEvent));
     },
     [](Probe& p) {
       EventCenter::RemoveListener(eGameEvent_RefreshStoreItem, Callback<>(p, &Probe::OnEvent));
     },
     Thrown::Listener,
     "Attempting to remove listener for type \"eGameEvent_RefreshStoreItem\" but Messenger "
     "doesn't know about this event type."},
    {"RemovingFromNullEntry",
     [](Probe&) { EventCenter::AddListener(eGameEvent_ChangeEquipItem, Callback<>()); },
     [](Probe& p) {
       // The null listener added above created an entry that holds no delegate. That is a state of
       // its own, with a different message from an id that has no entry.
       EventCenter::RemoveListener(eGameEvent_ChangeEquipItem, Callback<>(p, &Probe::OnEvent));
     },
     Thrown::Listener,
     "Attempting to remove listener with for event type \"eGameEvent_ChangeEquipItem\" but "
     "current listener is null."},
    {"RemovingOtherSignature",
     [](Probe& p) {
       EventCenter::AddListener(eGameEvent_AdsWatchFail, Callback<AdsType>(p, &Probe::OnAds));
     },
     [](Probe& p) {
       // OnInt was never added, yet this throws because the signature differs. With a matching
       // signature, removing an unknown listener is silently ignored.
       EventCenter::RemoveListener(eGameEvent_AdsWatchFail, Callback<int>(p, &Probe::OnInt));
     },
     Thrown::Listener,
     "Attempting to remove listener with inconsistent signature for event type "
     "eGameEvent_AdsWatchFail. Current listeners have type Callback<AdsType> and listener being "
     "removed has type Callback<int>"},
    {"RemovingValueReturningOfOtherSignature",
     [](Probe& p) {
       EventCenter::AddListenerOutValue(eGameEvent_AdsWatchFail,
                                        CallbackReturnValue<int, bool>(p, &Probe::IsEven));
     },
     [](Probe& p) {
       // The last template argument is the return type: the entry takes an int and returns bool,
       // while this one takes nothing and returns bool. The same return type is not enough to
       // match.
       EventCenter::RemoveListenerOutValue(eGameEvent_AdsWatchFail,
                                           CallbackReturnValue<bool>(p, &Probe::Answer));
     },
     Thrown::Listener,
     "Attempting to remove listener with inconsistent signature for event type "
     "eGameEvent_AdsWatchFail. Current listeners have type CallbackReturnValue<int, bool> and "
     "listener being removed has type CallbackReturnValue<bool>"},
    {"BroadcastingNoArgumentToAdsTypeListeners",
     [](Probe& p) {
       EventCenter::AddListener(eGameEvent_AdsWatchFinishGetReward,
                                Callback<AdsType>(p, &Probe::OnAds));
     },
     [](Probe&) { EventCenter::Broadcast(eGameEvent_AdsWatchFinishGetReward); }, Thrown::Broadcast,
     "Broadcasting message \"eGameEvent_AdsWatchFinishGetReward\" but listeners have a different "
     "signature than the broadcaster."},
    {"BroadcastingIntToAdsTypeListeners",
     [](Probe& p) {
       // The 2 broadcast below counts as an int. It is not converted to AdsType, so a caller has
       // to pass the enum value itself.
       EventCenter::AddListener(eGameEvent_AdsWatchFinishGetReward,
                                Callback<AdsType>(p, &Probe::OnAds));
     },
     [](Probe&) { EventCenter::Broadcast(eGameEvent_AdsWatchFinishGetReward, 2); },
     Thrown::Broadcast,
     "Broadcasting message \"eGameEvent_AdsWatchFinishGetReward\" but listeners have a different "
     "signature than the broadcaster."},
    {"BroadcastingToNullEntry",
     [](Probe&) { EventCenter::AddListener(eGameEvent_RefreshStoreItem, Callback<>()); },
     [](Probe&) { EventCenter::Broadcast(eGameEvent_RefreshStoreItem); }, Thrown::Broadcast,
     "Broadcasting message \"eGameEvent_RefreshStoreItem\" but listeners have a different "
     "signature than the broadcaster."},
    {"BroadcastingForAValueToCallbackListeners",
     [](Probe& p) {
       // A Callback<int> has no result to hand back, so asking this entry for a bool is a mismatch
       // even though the int argument fits.
       EventCenter::AddListener(eGameEvent_UnlockNewItem, Callback<int>(p, &Probe::OnInt));
     },
     [](Probe&) {
       (void)EventCenter::BroadcastReturnValue<int, bool>(eGameEvent_UnlockNewItem, 4);
     },
     Thrown::Broadcast,
     "Broadcasting message \"eGameEvent_UnlockNewItem\" but listeners have a different "
     "signature than the broadcaster."},
    {"SendingARecordToArgumentlessListeners",
     [](Probe& p) {
       EventCenter::AddListener(eGameEvent_RewardVideoSuccess, Callback<>(p, &Probe::OnEvent));
     },
     [](Probe&) {
       // A record needs listeners of type Callback<CEvent&>. An argumentless listener is refused
       // and is not called with the record left out.
       CEvent evt(eGameEvent_RewardVideoSuccess);
       EventCenter::SendEvent(evt);
     },
     Thrown::Broadcast,
     "Broadcasting message \"eGameEvent_RewardVideoSuccess\" but listeners have a different "
     "signature than the broadcaster."},
};

// Joins the empty table and shared call log of the fixture with one row of kFailures per test.
class EventCenterFailureTest : public EventCenterFixture,
                               public ::testing::WithParamInterface<FailureCase> {};

// Checks that a refused call has no side effect: the exception has the right class and text, the
// printout is unchanged and no listener has run.
TEST_P(EventCenterFailureTest, ThrowsItsMessageAndLeavesTheTableAndListenersAlone) {
  const FailureCase& failure = GetParam();
  Probe probe(log, "p");
  failure.arrange(probe);
  // Taken after `arrange`, so the later comparison shows just what `act` did. The printout gives
  // ids and listener types, not the number of listeners.
  const Strings before = TableLines();

  // Stays empty when nothing is thrown, which keeps that case apart from both enum values.
  std::optional<Thrown> thrown;
  std::string message;
  // Two separate handlers record which class was thrown. An exception of another type passes
  // through and gtest reports it as a failure.
  try {
    failure.act(probe);
  } catch (const EventCenter::ListenerException& e) {
    thrown = Thrown::Listener;
    message = e.what();
  } catch (const EventCenter::BroadcastException& e) {
    thrown = Thrown::Broadcast;
    message = e.what();
  }

  // Has to be an ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(thrown.has_value()) << "nothing was thrown";
  EXPECT_EQ(*thrown, failure.thrown);
  EXPECT_EQ(message, failure.message);
  EXPECT_EQ(TableLines(), before);
  // The signature is compared before the first listener is called, so a mismatch must leave the
  // log empty.
  EXPECT_TRUE(log.calls.empty());
}

// The row name completes the test name, as in
// Misuse/EventCenterFailureTest.ThrowsItsMessageAndLeavesTheTableAndListenersAlone/RemovingFromNullEntry,
// so one row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Misuse, EventCenterFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventCenterFixture, BothExceptionsAreStandardExceptions) {
  // Binding to the base reference compiles only if the class derives from std::exception, and it
  // keeps the temporary alive until the test ends. Calling what() through the base must still give
  // the full text.
  const std::exception& listener = EventCenter::ListenerException("a");
  // The exception is created without being thrown, so its text can be checked with no listener in
  // the table.
  const std::exception& broadcast =
      EventCenter::CreateBroadcastSignatureException(eGameEvent_AdsWatchFail);
  EXPECT_STREQ(listener.what(), "a");
  EXPECT_STREQ(broadcast.what(),
               "Broadcasting message \"eGameEvent_AdsWatchFail\" but listeners have a different "
               "signature than the broadcaster.");
}

// --- Adding, removing, broadcasting ---

using EventCenterTest = EventCenterFixture;

TEST_F(EventCenterTest, BroadcastToAnIdNobodyListensToDoesNothing) {
  // Without an entry there is no signature to compare, so a broadcast with any arguments passes
  // quietly, here with none and then with an int.
  EXPECT_NO_THROW(EventCenter::Broadcast(eGameEvent_OnCoinChange));
  EXPECT_NO_THROW(EventCenter::Broadcast(eGameEvent_UnlockNewItem, 3));
  // With nobody to answer, the result is the zero value of the return type. The extra parentheses
  // keep the comma between the template arguments from splitting the macro arguments.
  EXPECT_EQ((EventCenter::BroadcastReturnValue<int, int>(eGameEvent_UnlockNewItem, 3)), 0);
  CEvent evt(eGameEvent_AdsWatchFail);
  EXPECT_NO_THROW(EventCenter::SendEvent(evt));
  // An empty table prints two lines, the heading and a closing line break. Later tests use this
  // count of 2 to show that no entry is left.
  EXPECT_EQ(TableLines().size(), 2u) << "a broadcast must not create an entry";
}

TEST_F(EventCenterTest, ListenersRunInAddOrderWithTheArgument) {
  Probe a(log, "a"), b(log, "b"), c(log, "c");
  for (Probe* p : {&a, &b, &c})
    EventCenter::AddListener(eGameEvent_UnlockNewItem, Callback<int>(p, &Probe::OnInt));
  EventCenter::Broadcast(eGameEvent_UnlockNewItem, 201);
  EXPECT_EQ(log.calls, (Strings{"a:201", "b:201", "c:201"}));
}

// Four ids hold four different listener types at once, since a signature belongs to an entry and
// not to the table.
TEST_F(EventCenterTest, TheTypesTheGameBroadcastsReachTheirListeners) {
  Probe p(log, "p");
  EventCenter::AddListener(eGameEvent_RefreshStoreItem, Callback<>(p, &Probe::OnEvent));
  EventCenter::AddListener(eGameEvent_RewardVideoSuccess, Callback<bool>(p, &Probe::OnBool));
  EventCenter::AddListener(eGameEvent_UnlockNewItem, Callback<int>(p, &Probe::OnInt));
  EventCenter::AddListener(eGameEvent_AdsWatchFinishGetReward, Callback<AdsType>(p, &Probe::OnAds));
  EventCenter::Broadcast(eGameEvent_RefreshStoreItem);
  EventCenter::Broadcast(eGameEvent_RewardVideoSuccess, true);
  EventCenter::Broadcast(eGameEvent_UnlockNewItem, 7);
  // Probe logs the number behind the enum value, and StoreGetCoin is 5, hence "ads5" below.
  EventCenter::Broadcast(eGameEvent_AdsWatchFinishGetReward, AdsType::StoreGetCoin);
  EXPECT_EQ(log.calls, (Strings{"p", "p:true", "p:7", "p:ads5"}));
}

TEST_F(EventCenterTest, DuplicatesAreCalledTwiceAndRemovedOneAtATimeFromTheBack) {
  Probe a(log, "a"), b(log, "b");
  // Kept in a variable because it is added twice and removed by the same value. A newly built
  // callback with the same owner and method compares equal, as the removal of b's listener shows.
  const Callback<> la(a, &Probe::OnEvent);
  EventCenter::AddListener(eGameEvent_OnCoinChange, la);
  EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(b, &Probe::OnEvent));
  EventCenter::AddListener(eGameEvent_OnCoinChange, la);
  EventCenter::Broadcast(eGameEvent_OnCoinChange);
  EXPECT_EQ(log.calls, (Strings{"a", "b", "a"}));

  log.calls.clear();
  // The list is a, b, a. Taking out the last match leaves a, b, whereas taking out the first would
  // leave b, a, so the order in the next log tells the two apart.
  EventCenter::RemoveListener(eGameEvent_OnCoinChange, la);
  EventCenter::Broadcast(eGameEvent_OnCoinChange);
  EXPECT_EQ(log.calls, (Strings{"a", "b"})) << "the last occurrence goes first";

  log.calls.clear();
  // Removes the remaining a and leaves b. The next call empties the list, and the entry goes with
  // it.
  EventCenter::RemoveListener(eGameEvent_OnCoinChange, la);
  EventCenter::RemoveListener(eGameEvent_OnCoinChange, Callback<>(b, &Probe::OnEvent));
  EXPECT_EQ(TableLines().size(), 2u) << "an emptied list drops its entry";
  // With the entry gone, removing is an error again while broadcasting is not: RemoveListener
  // needs a known id, Broadcast accepts an unknown one.
  EXPECT_THROW(EventCenter::RemoveListener(eGameEvent_OnCoinChange, la),
               EventCenter::ListenerException);
  EXPECT_NO_THROW(EventCenter::Broadcast(eGameEvent_OnCoinChange));
  EXPECT_TRUE(log.calls.empty());
}

// A listener matches by owner and method together. If the signature fits but no match is found,
// removal does nothing and does not throw.
TEST_F(EventCenterTest, RemovingAListenerThatWasNeverAddedChangesNothing) {
  Probe a(log, "a"), b(log, "b");
  EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(a, &Probe::OnEvent));
  // Same object with another method, and the same method on another object: neither equal.
  EXPECT_NO_THROW(
      EventCenter::RemoveListener(eGameEvent_OnCoinChange, Callback<>(a, &Probe::OnOther)));
  EXPECT_NO_THROW(
      EventCenter::RemoveListener(eGameEvent_OnCoinChange, Callback<>(b, &Probe::OnEvent)));
  EventCenter::Broadcast(eGameEvent_OnCoinChange);
  EXPECT_EQ(log.calls, Strings{"a"});
}

TEST_F(EventCenterTest, AfterTheLastRemovalTheIdTakesAnotherSignature) {
  Probe a(log, "a");
  EventCenter::AddListener(eGameEvent_AdsWatchFail, Callback<>(a, &Probe::OnEvent));
  // This callback is a new object, but it equals the one added above. Removing the last listener
  // must drop the entry, or the old signature would make the next AddListener throw.
  EventCenter::RemoveListener(eGameEvent_AdsWatchFail, Callback<>(a, &Probe::OnEvent));
  EventCenter::AddListener(eGameEvent_AdsWatchFail, Callback<AdsType>(a, &Probe::OnAds));
  EventCenter::Broadcast(eGameEvent_AdsWatchFail, AdsType::GetKey);
  EXPECT_EQ(log.calls, Strings{"a:ads3"});
}

TEST_F(EventCenterTest, ANullListenerLeavesAnEmptyEntryThatARealListenerFills) {
  Probe a(log, "a");
  // The null listener creates the entry but gives it no type, not even the int of its own
  // declaration. That is why the int broadcast below throws.
  EventCenter::AddListener(eGameEvent_ChangeEquipItem, Callback<int>());
  EXPECT_THROW(EventCenter::Broadcast(eGameEvent_ChangeEquipItem, 1),
               EventCenter::BroadcastException);
  // The empty entry has no type yet, so any listener type may fill it.
  EventCenter::AddListener(eGameEvent_ChangeEquipItem, Callback<>(a, &Probe::OnEvent));
  // Accepted because its type now matches the list. It adds no element, so the broadcast calls one
  // listener.
  EventCenter::AddListener(eGameEvent_ChangeEquipItem, Callback<>());
  EventCenter::Broadcast(eGameEvent_ChangeEquipItem);
  EXPECT_EQ(log.calls, Strings{"a"}) << "a null listener adds nothing to a filled list";
}

// --- The list is fixed when a broadcast starts ---

TEST_F(EventCenterTest, AListenerRemovedMidBroadcastIsStillCalledThenNotInTheNext) {
  Probe a(log, "a"), b(log, "b"), c(log, "c");
  // Runs while the broadcast is at a, before b's turn. The broadcast goes through the list as it
  // was at the start, so b is still called and its owner must still be alive at that point.
  a.during = [&] {
    EventCenter::RemoveListener(eGameEvent_OnCoinChange, Callback<>(b, &Probe::OnEvent));
  };
  for (Probe* p : {&a, &b, &c})
    EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(p, &Probe::OnEvent));
  EventCenter::Broadcast(eGameEvent_OnCoinChange);
  EXPECT_EQ(log.calls, (Strings{"a", "b", "c"}));

  log.calls.clear();
  // With the hook off, the second broadcast just shows the table that the first one left behind.
  a.during = nullptr;
  EventCenter::Broadcast(eGameEvent_OnCoinChange);
  EXPECT_EQ(log.calls, (Strings{"a", "c"}));
}

TEST_F(EventCenterTest, AListenerAddedMidBroadcastRunsFromTheNextOne) {
  Probe a(log, "a"), late(log, "late");
  // The new listener goes into the table at once, but the running broadcast does not look at the
  // table again, so the first log holds a alone.
  a.during = [&] {
    EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(late, &Probe::OnEvent));
  };
  EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(a, &Probe::OnEvent));
  EventCenter::Broadcast(eGameEvent_OnCoinChange);
  EXPECT_EQ(log.calls, Strings{"a"});

  log.calls.clear();
  a.during = nullptr;
  EventCenter::Broadcast(eGameEvent_OnCoinChange);
  EXPECT_EQ(log.calls, (Strings{"a", "late"}));
}

TEST_F(EventCenterTest, DroppingTheWholeEntryMidBroadcastFinishesTheBroadcast) {
  Probe a(log, "a"), b(log, "b"), c(log, "c");
  // Drops the entry while its second listener is running, and c must still get its call. The id
  // used here must not be marked permanent, or Cleanup would keep the entry and the final count
  // would differ.
  b.during = [] { EventCenter::Cleanup(); };
  for (Probe* p : {&a, &b, &c})
    EventCenter::AddListener(eGameEvent_RefreshStoreItem, Callback<>(p, &Probe::OnEvent));
  EventCenter::Broadcast(eGameEvent_RefreshStoreItem);
  EXPECT_EQ(log.calls, (Strings{"a", "b", "c"}));
  EXPECT_EQ(TableLines().size(), 2u);
}

// Each broadcast takes the list at its own start, so a nested one sees changes that the outer one
// does not.
TEST_F(EventCenterTest, ANestedBroadcastOfTheSameIdSeesTheListAsItIsThen) {
  Probe outer(log, "outer"), inner(log, "inner");
  int depth = 0;
  outer.during = [&] {
    // The nested broadcast calls outer again. This guard makes the second call return at once;
    // without it the calls would recurse without end.
    if (depth++ > 0) return;
    // Must come before the nested broadcast, which then finds outer alone in the list.
    EventCenter::RemoveListener(eGameEvent_OnCoinChange, Callback<>(inner, &Probe::OnEvent));
    EventCenter::Broadcast(eGameEvent_OnCoinChange);
  };
  EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(outer, &Probe::OnEvent));
  EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(inner, &Probe::OnEvent));
  EventCenter::Broadcast(eGameEvent_OnCoinChange);
  // The outer broadcast calls outer, which removes inner and broadcasts again, giving the second
  // "outer". Then the outer broadcast goes on with its own list, which still holds inner.
  EXPECT_EQ(log.calls, (Strings{"outer", "outer", "inner"}));
}

// --- Exceptions from listeners ---

TEST_F(EventCenterTest, AThrowingListenerEndsTheBroadcastAndReachesTheCaller) {
  Probe a(log, "a"), thrower(log, "thrower"), c(log, "c");
  // Probe records its call before it runs the hook, so the throwing listener still appears in the
  // log.
  thrower.during = [] { throw std::runtime_error("listener failed"); };
  for (Probe* p : {&a, &thrower, &c})
    EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(p, &Probe::OnEvent));
  // The inner handler checks the text and rethrows, so that EXPECT_THROW can check the type.
  // Together they show that the listener's exception arrives unchanged and is not turned into a
  // BroadcastException.
  EXPECT_THROW(
      {
        try {
          EventCenter::Broadcast(eGameEvent_OnCoinChange);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "listener failed");
          throw;
        }
      },
      std::runtime_error);
  // c stands after the listener that threw and gets no call.
  EXPECT_EQ(log.calls, (Strings{"a", "thrower"}));

  log.calls.clear();
  // The same three registrations are used again without the throw, to show that the aborted
  // broadcast left them in place and in order.
  thrower.during = nullptr;
  EventCenter::Broadcast(eGameEvent_OnCoinChange);
  EXPECT_EQ(log.calls, (Strings{"a", "thrower", "c"})) << "the table survives the exception";
}

// --- Value-returning listeners ---

TEST_F(EventCenterTest, BroadcastReturnValueReturnsTheLastListenersValue) {
  Probe doubler(log, "x2"), tripler(log, "x3");
  doubler.factor = 2;
  tripler.factor = 3;
  EventCenter::AddListenerOutValue(eGameEvent_UnlockNewItem,
                                   CallbackReturnValue<int, int>(doubler, &Probe::Scaled));
  EventCenter::AddListenerOutValue(eGameEvent_UnlockNewItem,
                                   CallbackReturnValue<int, int>(tripler, &Probe::Scaled));
  // Both listeners run, with results 5 * 2 = 10 and 5 * 3 = 15. The later one replaces the
  // earlier, so the add order decides which value the caller gets.
  EXPECT_EQ((EventCenter::BroadcastReturnValue<int, int>(eGameEvent_UnlockNewItem, 5)), 15);
  EXPECT_EQ(log.calls, (Strings{"x2", "x3"}));

  EventCenter::RemoveListenerOutValue(eGameEvent_UnlockNewItem,
                                      CallbackReturnValue<int, int>(tripler, &Probe::Scaled));
  // With the tripler removed the doubler is last, so its 10 is returned.
  EXPECT_EQ((EventCenter::BroadcastReturnValue<int, int>(eGameEvent_UnlockNewItem, 5)), 10);
}

// Adds up its arguments, so a lost or repeated one changes the total.
struct Adder final {
  int Sum(int a, int b, int c, int d) { return a + b + c + d; }
  void Six(int a, int b, int c, int d, int e, int f) { total = a + b + c + d + e + f; }
  int total = 0;
};

TEST_F(EventCenterTest, TheWidestSignaturesCarryAllTheirArguments) {
  Adder adder;
  // Five template arguments mean four parameters and a return type, while the Callback below has
  // no return type and its six are all parameters. The sums are 1 + 2 + 3 + 4 = 10 and 21 with 5
  // and 6 added.
  EventCenter::AddListenerOutValue(
      eGameEvent_AdsWatchFail, CallbackReturnValue<int, int, int, int, int>(adder, &Adder::Sum));
  EventCenter::AddListener(eGameEvent_RefreshStoreItem,
                           Callback<int, int, int, int, int, int>(adder, &Adder::Six));
  EXPECT_EQ((EventCenter::BroadcastReturnValue<int, int, int, int, int>(eGameEvent_AdsWatchFail, 1,
                                                                        2, 3, 4)),
            10);
  EventCenter::Broadcast(eGameEvent_RefreshStoreItem, 1, 2, 3, 4, 5, 6);
  EXPECT_EQ(adder.total, 21);
}

// --- Listeners on engine objects ---

// Registers at creation and, like the player's runner, never unregisters.
class EquipWatcher final : public hr::Behaviour<EquipWatcher> {
 public:
  // The callback is bound to the component itself, which lets the event center notice when the
  // component has gone.
  void OnCreate() override {
    EventCenter::AddListener(eGameEvent_ChangeEquipItem,
                             Callback<>(*this, &EquipWatcher::ChangeEquipItem));
  }
  void ChangeEquipItem() { ++(*changes); }

  // Points to a counter owned by the test, so the count can be read after the component is
  // destroyed. It has to be set before the first broadcast, because ChangeEquipItem writes through
  // it.
  int* changes = nullptr;
};

TEST_F(EventCenterTest, ABroadcastAfterAListenersComponentIsDestroyedSkipsIt) {
  hr::Engine engine;
  int changes = 0;
  hr::SceneObject& runner = engine.CreateSceneObject("runner");
  runner.Add<EquipWatcher>().changes = &changes;
  Probe survivor(log, "survivor");
  // Added after the watcher, so it also shows that skipping a dead listener does not end the
  // broadcast.
  EventCenter::AddListener(eGameEvent_ChangeEquipItem, Callback<>(survivor, &Probe::OnEvent));
  EventCenter::Broadcast(eGameEvent_ChangeEquipItem);
  // Makes sure the watcher was really registered; otherwise an unchanged count after the
  // destruction would prove nothing.
  ASSERT_EQ(changes, 1);

  // Nothing unregisters the watcher, so its callback is still in the list for the next broadcast,
  // which must pass over it.
  engine.DestroyNow(runner);
  EventCenter::Broadcast(eGameEvent_ChangeEquipItem);
  EXPECT_EQ(changes, 1);
  // One call from each broadcast, before and after the destruction.
  EXPECT_EQ(log.calls, (Strings{"survivor", "survivor"}));
}

// An engine object in its plainest form, usable without an engine or a scene. Value returns 7 and
// Probe::FortyTwo returns 42, so a result shows which listener gave it.
struct EngineProbe final : hr::Object {
  int Value() { return 7; }
  void Touch() { ++touches; }
  int touches = 0;
};

TEST_F(EventCenterTest, ADestroyedEngineObjectGivesNoValueAndCanStillBeRemoved) {
  // The optional lets the test end the object's life at a chosen point with reset().
  auto doomed = std::make_optional<EngineProbe>();
  Probe alive(log, "alive");
  // Built while the object lives and used again after its death, when it serves only to find the
  // registration.
  const CallbackReturnValue<int> dead(*doomed, &EngineProbe::Value);
  EventCenter::AddListenerOutValue(eGameEvent_AdsWatchFail,
                                   CallbackReturnValue<int>(alive, &Probe::FortyTwo));
  EventCenter::AddListenerOutValue(eGameEvent_AdsWatchFail, dead);
  // The engine object was added last, so while it lives its 7 wins over 42.
  EXPECT_EQ(EventCenter::BroadcastReturnValue<int>(eGameEvent_AdsWatchFail), 7);

  doomed.reset();
  EXPECT_EQ(EventCenter::BroadcastReturnValue<int>(eGameEvent_AdsWatchFail), 42)
      << "the value comes from the last listener actually called";
  // Comparing callbacks must work without a living owner, or this registration could not be taken
  // out. With the next removal the list is empty and the entry disappears.
  EventCenter::RemoveListenerOutValue(eGameEvent_AdsWatchFail, dead);
  EventCenter::RemoveListenerOutValue(eGameEvent_AdsWatchFail,
                                      CallbackReturnValue<int>(alive, &Probe::FortyTwo));
  EXPECT_EQ(TableLines().size(), 2u);
}

// --- Clean-up and the whole-id removal ---

TEST_F(EventCenterTest, CleanupDropsEveryIdThatIsNotPermanent) {
  // The permanent list only grows, so this test keeps clear of the id the next one marks.
  Probe a(log, "a");
  EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(a, &Probe::OnEvent));
  EventCenter::AddListener(eGameEvent_UnlockNewItem, Callback<int>(a, &Probe::OnInt));
  // An entry that holds just a null listener has to go as well, or the count below would be 3.
  EventCenter::AddListener(eGameEvent_AdsWatchFail, Callback<AdsType>());
  EventCenter::Cleanup();
  EXPECT_EQ(TableLines().size(), 2u);
  EventCenter::Broadcast(eGameEvent_OnCoinChange);
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(EventCenterTest, CleanupKeepsPermanentIdsWithAllTheirListeners) {
  Probe a(log, "a"), b(log, "b");
  // Marking comes before any listener exists and is done twice: a mark belongs to the id, needs no
  // entry and may be repeated.
  EventCenter::MarkAsPermanent(eGameEvent_RewardVideoSuccess);
  EventCenter::MarkAsPermanent(eGameEvent_RewardVideoSuccess);
  EventCenter::AddListener(eGameEvent_RewardVideoSuccess, Callback<bool>(a, &Probe::OnBool));
  EventCenter::AddListener(eGameEvent_RewardVideoSuccess, Callback<bool>(b, &Probe::OnBool));
  // An unmarked id beside the marked one. It would log a plain "a" if Cleanup had kept it.
  EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(a, &Probe::OnEvent));
  EventCenter::Cleanup();
  EventCenter::Broadcast(eGameEvent_OnCoinChange);
  EventCenter::Broadcast(eGameEvent_RewardVideoSuccess, true);
  EXPECT_EQ(log.calls, (Strings{"a:true", "b:true"}));
}

TEST_F(EventCenterTest, RemoveAllListenerDropsOneIdAndIgnoresUnknownOnes) {
  Probe a(log, "a");
  EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(a, &Probe::OnEvent));
  EventCenter::AddListener(eGameEvent_UnlockNewItem, Callback<int>(a, &Probe::OnInt));
  EventCenter::RemoveAllListener(eGameEvent_OnCoinChange);
  // Removing a whole id that has no entry is allowed, unlike RemoveListener, which throws for such
  // an id on the next line.
  EXPECT_NO_THROW(EventCenter::RemoveAllListener(eGameEvent_AdsWatchFail));
  EXPECT_THROW(EventCenter::RemoveListener(eGameEvent_OnCoinChange, Callback<>(a, &Probe::OnEvent)),
               EventCenter::ListenerException);
  EventCenter::Broadcast(eGameEvent_OnCoinChange);
  // The other entry is untouched by the removal and receives the 9.
  EventCenter::Broadcast(eGameEvent_UnlockNewItem, 9);
  EXPECT_EQ(log.calls, Strings{"a:9"});
}

// --- The debug printout ---

TEST_F(EventCenterTest, PrintoutListsEveryEntryWithItsListenerType) {
  Probe p(log, "p");
  // The entries are added in a different order from the expected lines, so the printout cannot
  // simply follow the order of adding.
  EventCenter::AddListener(eGameEvent_UnlockNewItem, Callback<int>(p, &Probe::OnInt));
  EventCenter::AddListener(eGameEvent_RewardVideoSuccess, Callback<bool>(p, &Probe::OnBool));
  EventCenter::AddListener(eGameEvent_AdsWatchFinishGetReward, Callback<AdsType>(p, &Probe::OnAds));
  EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(p, &Probe::OnEvent));
  EventCenter::AddListenerOutValue(eGameEvent_AdsWatchFail,
                                   CallbackReturnValue<int, bool>(p, &Probe::IsEven));
  EventCenter::AddListener(eGameEvent_RefreshStoreItem, Callback<CEvent&>(p, &Probe::OnRecord));
  // An entry without a type is still listed, with nothing after the two tabs.
  EventCenter::AddListener(eGameEvent_ChangeEquipItem, Callback<>());
  EXPECT_EQ(TableLines(), (Strings{
                              "\t\t\t=== MESSENGER PrEGameEventEventTable ===",
                              "\t\t\teGameEvent_RewardVideoSuccess\t\tCallback<bool>",
                              "\t\t\teGameEvent_AdsWatchFail\t\tCallbackReturnValue<int, bool>",
                              "\t\t\teGameEvent_AdsWatchFinishGetReward\t\tCallback<AdsType>",
                              "\t\t\teGameEvent_OnCoinChange\t\tCallback",
                              "\t\t\teGameEvent_UnlockNewItem\t\tCallback<int>",
                              "\t\t\teGameEvent_RefreshStoreItem\t\tCallback<CEvent&>",
                              "\t\t\teGameEvent_ChangeEquipItem\t\t",
                              "\n",
                          }));
}

// --- Event records ---

TEST_F(EventCenterTest, SendEventHandsTheSameRecordToEveryListenerOfItsId) {
  struct Stamper {
    // The count is read before AddParam runs, so "seen" holds 1 and the record has two parameters
    // afterwards. Reader comes later in the list and logs 2, which shows that it got the same
    // record and not a copy.
    void Stamp(CEvent& evt) { evt.AddParam("seen", evt.GetParamCount()); }
  } stamper;
  Probe reader(log, "reader");
  EventCenter::AddListener(eGameEvent_AdsWatchFail, Callback<CEvent&>(stamper, &Stamper::Stamp));
  EventCenter::AddListener(eGameEvent_AdsWatchFail, Callback<CEvent&>(reader, &Probe::OnRecord));
  // Registered on another id. If SendEvent ignored the id stored in the record, the log would hold
  // a second line.
  EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<CEvent&>(reader, &Probe::OnRecord));

  // The id is given to the record here; SendEvent takes no separate one.
  CEvent evt(eGameEvent_AdsWatchFail);
  evt.AddParam("type", AdsType::GetKey);
  EventCenter::SendEvent(evt);
  EXPECT_EQ(log.calls, Strings{"reader:record2"}) << "only its own id, after the stamp";
  EXPECT_TRUE(evt.HasParam("seen")) << "the sender sees what listeners wrote";
}

}  // namespace
}  // namespace common_test
