// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "platform/sdk/AdPolicy.h"

namespace hr {
namespace {

// Checks how ad policies are read from text, written back and changed by a script. Parse and With
// both give a result that holds either a policy or an error, so the tests check success before
// they look at the policy, and compare errors word for word. Policy builds the expected values: it
// fills the fields in their declared order and defaults to no faults and the cap on, so a row
// names just what differs.
AdPolicy Policy(AdFormatPolicy rewarded, AdFormatPolicy interstitial, AdFormatPolicy banner,
                AdFaults faults = {}, bool cap = true) {
  return {rewarded, interstitial, banner, faults, cap};
}

TEST(AdPolicyTest, TextReadsOutcomesLatenciesAndFaultsLaterItemsWinning) {
  using enum AdOutcome;
  struct Case {
    const char* text;
    AdPolicy expected;
  };
  // An outcome without a key applies to all three formats, one with a key to its own, and a
  // latency left out is 1 s. Items apply from left to right: in "watch:2,banner=nofill" the banner
  // changes its outcome but keeps the 2 s set before it. A later faults item replaces the earlier
  // one, so "faults=echo,faults=none" ends with none.
  const Case cases[] = {
      {"watch", Policy({Watch, 1}, {Watch, 1}, {Watch, 1})},
      {"nofill", Policy({NoFill, 1}, {NoFill, 1}, {NoFill, 1})},
      {" close:0.5 ", Policy({Close, 0.5}, {Close, 0.5}, {Close, 0.5})},
      {"watch:2,banner=nofill", Policy({Watch, 2}, {Watch, 2}, {NoFill, 2})},
      {"rewarded=fail:0,interstitial=never", Policy({Fail, 0}, {Never, 1}, {Watch, 1})},
      {"manual,latency=3", Policy({Manual, 3}, {Manual, 3}, {Manual, 3})},
      {"watch,faults=repeat+reorder",
       Policy({Watch, 1}, {Watch, 1}, {Watch, 1}, {.repeat = true, .reorder = true})},
      {"faults=echo,faults=none", Policy({Watch, 1}, {Watch, 1}, {Watch, 1})},
      {"watch,cap=off", Policy({Watch, 1}, {Watch, 1}, {Watch, 1}, {}, false)},
      {"cap=off,cap=on", Policy({Watch, 1}, {Watch, 1}, {Watch, 1})},
  };
  for (const Case& c : cases) {
    const AdPolicy::Parsed parsed = AdPolicy::Parse(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.error;
    EXPECT_EQ(*parsed.policy, c.expected) << c.text;
    // The canonical text reads back to the same policy.
    EXPECT_EQ(*AdPolicy::Parse(parsed.policy->ToString()).policy, c.expected) << c.text;
  }
}

TEST(AdPolicyTest, BadTextIsRefusedWithWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  // "nan" needs a row of its own because a NaN compares false with both ends of a range, so a
  // check written as "below 0 or above 86400" would let it through.
  const Case cases[] = {
      {"", "ad policy: empty (expected e.g. \"watch\")"},
      {"wach",
       "ad policy \"wach\": unknown outcome \"wach\" (expected watch, close, fail, nofill, "
       "never or manual)"},
      {"watch:-1", "ad policy \"watch:-1\": latency \"-1\" must be seconds from 0 to 86400"},
      {"watch:soon", "ad policy \"watch:soon\": latency \"soon\" must be seconds from 0 to 86400"},
      {"watch:nan", "ad policy \"watch:nan\": latency \"nan\" must be seconds from 0 to 86400"},
      {"watch,,close", "ad policy \"watch,,close\": an empty item"},
      {"video=watch",
       "ad policy \"video=watch\": unknown key \"video\" (expected rewarded, "
       "interstitial, banner, latency, faults or cap)"},
      {"cap=no", "ad policy \"cap=no\": cap \"no\" must be on or off"},
      {"faults=loud",
       "ad policy \"faults=loud\": unknown fault \"loud\" (expected repeat, echo, "
       "reorder or none)"},
  };
  for (const Case& c : cases) {
    const AdPolicy::Parsed parsed = AdPolicy::Parse(c.text);
    EXPECT_FALSE(parsed) << c.text;
    EXPECT_EQ(parsed.error, c.error);
  }
}

TEST(AdPolicyTest, ScriptChangeTouchesWhatItNamesAndABadOneChangesNothing) {
  using enum AdOutcome;
  const AdPolicy start = *AdPolicy::Parse("watch:2").policy;
  struct Case {
    const char* name;
    AdPolicyChange change;
    AdPolicy expected;
  };
  // A latency beside a named format goes to that format alone: rewarded becomes close at 0.5 s
  // while the others stay at 2 s. Given alone it goes to all three.
  const Case cases[] = {
      {"latency with a named format",
       {.rewarded = "close", .latency = 0.5},
       Policy({Close, 0.5}, {Watch, 2}, {Watch, 2})},
      {"latency alone: every format",
       {.latency = 0.25},
       Policy({Watch, 0.25}, {Watch, 0.25}, {Watch, 0.25})},
      {"outcome with its own latency",
       {.banner = "nofill:4"},
       Policy({Watch, 2}, {Watch, 2}, {NoFill, 4})},
      {"faults", {.faults = "echo"}, Policy({Watch, 2}, {Watch, 2}, {Watch, 2}, {.echo = true})},
  };
  for (const Case& c : cases) {
    const AdPolicy::Parsed changed = start.With(c.change);
    ASSERT_TRUE(changed) << c.name << ": " << changed.error;
    EXPECT_EQ(*changed.policy, c.expected) << c.name;
  }
  // The first field is valid and the second is not: the change is refused as a whole, not applied
  // up to the bad part.
  const AdPolicy::Parsed bad = start.With({.rewarded = "close", .interstitial = "wait"});
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.error,
            "ads: unknown outcome \"wait\" (expected watch, close, fail, nofill, never or manual)");
  // A latency passed as a number is held to a lower bound too.
  EXPECT_FALSE(start.With({.latency = -2.0}));
}

}  // namespace
}  // namespace hr
