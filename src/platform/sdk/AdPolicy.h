// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/AdFormat.h"

namespace hr {

// What the simulated network does with a request, and what the viewer of a shown ad does.
enum class AdOutcome {
  Watch,   // fills; the viewer watches to the end, then closes
  Close,   // fills; the viewer closes before the end (no reward)
  Fail,    // fills; showing fails (a banner just fills)
  NoFill,  // the load fails with "No fill"
  Never,   // the load is never answered
  Manual,  // fills; whoever sits at the screen closes it (a window's player)
};

std::string_view AdOutcomeName(AdOutcome outcome);

// Misbehaviour a real network is known for, for tests and QA: the game must survive it.
struct AdFaults {
  bool repeat = false;   // every notification is raised twice in a row
  bool echo = false;     // every notification comes once more, kEchoSeconds later
  bool reorder = false;  // a show's opening and reward arrive after its closing
  friend bool operator==(const AdFaults&, const AdFaults&) = default;
};

struct AdFormatPolicy {
  AdOutcome outcome = AdOutcome::Watch;
  double latency = 1.0;  // seconds from a load request to its answer
  friend bool operator==(const AdFormatPolicy&, const AdFormatPolicy&) = default;
};

// A script command's change to the policy, as read from its fields: an outcome name per
// format, optionally with ":seconds"; a latency for the formats named in the same command (or
// for every format when none is named); fault names joined by '+' ("repeat+echo", "none").
struct AdPolicyChange {
  std::optional<std::string> rewarded = {};
  std::optional<std::string> interstitial = {};
  std::optional<std::string> banner = {};
  std::optional<double> latency = {};
  std::optional<std::string> faults = {};
};

// The policy of the simulated network. As text (--ads), items joined by commas:
//   OUTCOME[:SECONDS]              every format, e.g. "watch", "nofill", "close:0.5"
//   FORMAT=OUTCOME[:SECONDS]       one of rewarded, interstitial, banner
//   latency=SECONDS                every format's latency
//   faults=NAME[+NAME...]          repeat, echo, reorder, or none
//   cap=off                        the interstitial unit's frequency cap off (cap=on: back on)
// Later items override earlier ones: "watch:2,banner=nofill".
struct AdPolicy {
  static constexpr double kMaxLatency = 86400.0;  // seconds
  static constexpr double kEchoSeconds = 2.0;     // from a notification to its echo

  AdFormatPolicy rewarded;
  AdFormatPolicy interstitial;
  AdFormatPolicy banner;
  AdFaults faults;
  // Whether the network holds to the interstitial unit's frequency cap (AdUnitConfig).
  bool cap = true;

  // Headless: every ad fills after 1 s and is watched to the end. In a window the player
  // closes ads.
  static AdPolicy Default(bool headless);

  struct Parsed;
  static Parsed Parse(std::string_view text);
  // This policy with the change applied, or the error; a bad change changes nothing.
  Parsed With(const AdPolicyChange& change) const;

  AdFormatPolicy& For(AdFormat format);
  const AdFormatPolicy& For(AdFormat format) const;
  // The canonical text, which Parse reads back to the same policy.
  std::string ToString() const;

  friend bool operator==(const AdPolicy&, const AdPolicy&) = default;
};

// A policy, or why the text or change was refused.
struct AdPolicy::Parsed {
  std::optional<AdPolicy> policy;
  std::string error;
  explicit operator bool() const { return policy.has_value(); }
};

}  // namespace hr
