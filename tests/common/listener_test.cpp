// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "CommonTestSupport.h"
#include "common/SignatureName.h"

namespace common_test {
namespace {

using Tandel::Client::Game::Common::detail::SignatureName;
using Strings = std::vector<std::string>;

// A non-const method cannot be bound through a const view, and a method of another signature
// does not bind at all.
static_assert(std::is_constructible_v<Callback<>, Probe&, void (Probe::*)()>);
// The counterpart to the refusals below: without it they could hold simply because const objects
// were refused altogether.
static_assert(std::is_constructible_v<Callback<>, const Probe&, void (Probe::*)() const>);
static_assert(!std::is_constructible_v<Callback<>, const Probe&, void (Probe::*)()>);
static_assert(!std::is_constructible_v<Callback<>, const Probe*, void (Probe::*)()>);
// A bool converts to int, but a method pointer has to match the parameter list exactly, so this
// mistake is caught at compile time.
static_assert(!std::is_constructible_v<Callback<int>, Probe&, void (Probe::*)(bool)>);
static_assert(
    !std::is_constructible_v<CallbackReturnValue<int, int>, const Probe&, int (Probe::*)(int)>);

TEST(ListenerTest, EqualMeansSameObjectAndSameMethod) {
  CallLog log;
  Probe a(log, "a"), b(log, "b");
  // Binding by reference and by pointer gives equal listeners, so code may add with one form and
  // remove with the other.
  EXPECT_EQ(Callback<>(a, &Probe::OnEvent), Callback<>(&a, &Probe::OnEvent));
  EXPECT_NE(Callback<>(a, &Probe::OnEvent), Callback<>(a, &Probe::OnOther));
  EXPECT_NE(Callback<>(a, &Probe::OnEvent), Callback<>(b, &Probe::OnEvent));
  EXPECT_NE(Callback<>(a, &Probe::OnEvent), Callback<>());
  EXPECT_EQ(Callback<int>(), Callback<int>());
  const Probe& view = a;
  EXPECT_EQ(Callback<>(view, &Probe::OnInspect), Callback<>(a, &Probe::OnInspect))
      << "a const view of the object binds to the same target";
}

TEST(ListenerTest, NullListenersAreEmptyAndCallingThemDoesNothing) {
  CallLog log;
  Probe* none = nullptr;
  // A null object makes the whole listener empty even though a method is given. It then equals a
  // default-built one, and calling it does nothing where a call through the null pointer would be
  // undefined.
  const Callback<int> fromNullObject(none, &Probe::OnInt);
  EXPECT_FALSE(fromNullObject);
  EXPECT_EQ(fromNullObject, Callback<int>());
  fromNullObject(3);
  // With no target to ask, a value-returning listener gives 0 for int.
  EXPECT_EQ(CallbackReturnValue<int>()(), 0);

  Probe p(log, "p");
  const Callback<int> bound(p, &Probe::OnInt);
  EXPECT_TRUE(bound);
  bound(3);
  const Probe& view = p;
  Callback<>(view, &Probe::OnInspect)();
  EXPECT_EQ(log.calls, (Strings{"p:3", "p:const"}));
}

struct Base {
  void Hello() { ++hellos; }
  int hellos = 0;
};
struct Derived final : Base {};

TEST(ListenerTest, AnInheritedMethodBindsThroughTheDerivedObject) {
  Derived d;
  const Callback<> listener(d, &Base::Hello);
  listener();
  EXPECT_EQ(d.hellos, 1);
  // Since Hello is inherited, &Derived::Hello has the type of a pointer to a Base member, so both
  // spellings name the same target.
  EXPECT_EQ(listener, Callback<>(d, &Derived::Hello));
}

// Lives in the test's own namespace, which must not show up in the printed name.
struct CoinEvent {};

TEST(ListenerTest, TypeNamesReadAsTheyAreWritten) {
  // The expected texts fix the details of the format: namespaces are dropped, const follows the
  // type it belongs to, default template arguments are written out, and closing brackets of nested
  // templates are set apart by a space. The exception messages and the debug printout show these
  // names.
  const std::vector<std::pair<std::string, std::string>> names{
      {SignatureName<Callback<>>(), "Callback"},
      {SignatureName<Callback<int>>(), "Callback<int>"},
      {SignatureName<Callback<AdsType>>(), "Callback<AdsType>"},
      {SignatureName<Callback<bool, float>>(), "Callback<bool, float>"},
      {SignatureName<Callback<CEvent&>>(), "Callback<CEvent&>"},
      {SignatureName<Callback<const std::string&>>(), "Callback<string const&>"},
      {SignatureName<Callback<std::vector<int>>>(), "Callback<vector<int, allocator<int> > >"},
      {SignatureName<Callback<CoinEvent>>(), "Callback<CoinEvent>"},
      {SignatureName<CallbackReturnValue<bool>>(), "CallbackReturnValue<bool>"},
      {SignatureName<CallbackReturnValue<int, bool>>(), "CallbackReturnValue<int, bool>"},
  };
  for (const auto& [actual, expected] : names) EXPECT_EQ(actual, expected);
}

TEST(ListenerTest, EnumeratorNamesAndStrayValues) {
  using Tandel::Client::Game::Common::EGameEventName;
  // The order has to match kAllEvents, because the two lists are compared element by element.
  const Strings expected{"eGameEvent_RewardVideoSuccess",      "eGameEvent_AdsWatchFail",
                         "eGameEvent_AdsWatchFinishGetReward", "eGameEvent_OnCoinChange",
                         "eGameEvent_UnlockNewItem",           "eGameEvent_RefreshStoreItem",
                         "eGameEvent_ChangeEquipItem"};
  Strings actual;
  for (EGameEvent eventType : kAllEvents) actual.push_back(EGameEventName(eventType));
  EXPECT_EQ(actual, expected);
  // A value without an enumerator comes back as its number in text form, negative ones included,
  // so a stray id can still be reported.
  EXPECT_EQ(EGameEventName(static_cast<EGameEvent>(42)), "42");
  EXPECT_EQ(EGameEventName(static_cast<EGameEvent>(-1)), "-1");
}

}  // namespace
}  // namespace common_test
