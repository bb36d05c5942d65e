// SPDX-License-Identifier: MIT
#include "platform/sdk/AdPolicy.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/compat/FromChars.h"

namespace hr {
namespace {

// Turns policy text and change requests into an AdPolicy, and a policy back into text. Parse
// starts from the headless defaults and applies comma-separated items from left to right, so a
// later item overrides an earlier one. With applies a change to a copy of an existing policy
// through the same helpers. The helpers throw PolicyError on bad input, and both methods catch it
// and return a message without a policy, so a half-applied one does not get out. ToString writes
// the form that Parse reads.
constexpr std::array kOutcomes{AdOutcome::Watch,  AdOutcome::Close, AdOutcome::Fail,
                               AdOutcome::NoFill, AdOutcome::Never, AdOutcome::Manual};
constexpr std::array kFormats{AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner};
// Wording for error messages only; it has to be kept in step by hand with the names the parsers
// accept.
constexpr std::string_view kOutcomeList = "watch, close, fail, nofill, never or manual";
constexpr std::string_view kFaultList = "repeat, echo, reorder or none";

// A type of its own, so that the catches below turn only bad input into a message and let other
// exceptions pass.
struct PolicyError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Returns a view into the caller's text, which must outlive it. Blank text gives an empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Keeps empty pieces: "a,,b" gives three and an empty text gives one. A stray comma therefore
// reaches ApplyItem, which rejects it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const auto end = text.find(separator, start);
    // For the last piece end is npos, and substr cuts the oversized length at the end of the text.
    pieces.push_back(Trim(text.substr(start, end - start)));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

double CheckedLatency(double seconds, std::string_view written) {
  // The finite check is needed for NaN, which compares false against both bounds and would
  // otherwise pass.
  if (!std::isfinite(seconds) || seconds < 0.0 || seconds > AdPolicy::kMaxLatency)
    throw PolicyError(
        fmt::format("latency \"{}\" must be seconds from 0 to {}", written, AdPolicy::kMaxLatency));
  return seconds;
}

double ParseLatency(std::string_view text) {
  double seconds = 0.0;
  const auto [end, error] = compat::from_chars(text.data(), text.data() + text.size(), seconds);
  // The number must use up the whole text: "1.5s" stops at the "s" and is refused.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw PolicyError(
        fmt::format("latency \"{}\" must be seconds from 0 to {}", text, AdPolicy::kMaxLatency));
  return CheckedLatency(seconds, text);
}

AdOutcome ParseOutcome(std::string_view name) {
  for (AdOutcome outcome : kOutcomes)
    if (AdOutcomeName(outcome) == name) return outcome;
  throw PolicyError(fmt::format("unknown outcome \"{}\" (expected {})", name, kOutcomeList));
}

// "watch" or "watch:1.5".
void ApplyOutcome(AdFormatPolicy& format, std::string_view text) {
  const auto colon = text.find(':');
  format.outcome = ParseOutcome(Trim(text.substr(0, colon)));
  // Without a colon the latency stays as it was, so "watch" changes the outcome alone.
  if (colon != std::string_view::npos) format.latency = ParseLatency(Trim(text.substr(colon + 1)));
}

// Starts from a fresh AdFaults, so the result replaces earlier faults instead of adding to them.
// "none" sets nothing, and an empty piece, as in "echo+", is an unknown fault.
AdFaults ParseFaults(std::string_view text) {
  AdFaults faults;
  for (std::string_view name : Split(text, '+')) {
    if (name == "repeat") {
      faults.repeat = true;
    } else if (name == "echo") {
      faults.echo = true;
    } else if (name == "reorder") {
      faults.reorder = true;
    } else if (name != "none") {
      throw PolicyError(fmt::format("unknown fault \"{}\" (expected {})", name, kFaultList));
    }
  }
  return faults;
}

std::optional<AdFormat> FormatNamed(std::string_view name) {
  for (AdFormat format : kFormats)
    if (AdFormatName(format) == name) return format;
  return std::nullopt;
}

void ApplyItem(AdPolicy& policy, std::string_view item) {
  if (item.empty()) throw PolicyError("an empty item");
  const auto equals = item.find('=');
  if (equals == std::string_view::npos) {
    // An item without "=" goes to all three formats. "watch:2,banner=nofill" gives each of them
    // watch at 2 seconds, then turns the banner to nofill, still at 2; in the reverse order the
    // banner would end as watch.
    for (AdFormat format : kFormats) ApplyOutcome(policy.For(format), item);
    return;
  }
  const std::string_view key = Trim(item.substr(0, equals));
  const std::string_view value = Trim(item.substr(equals + 1));
  if (key == "latency") {
    const double seconds = ParseLatency(value);
    for (AdFormat format : kFormats) policy.For(format).latency = seconds;
  } else if (key == "faults") {
    policy.faults = ParseFaults(value);
  } else if (key == "cap") {
    if (value != "on" && value != "off")
      throw PolicyError(fmt::format("cap \"{}\" must be on or off", value));
    policy.cap = value == "on";
  } else if (const auto format = FormatNamed(key)) {
    ApplyOutcome(policy.For(*format), value);
  } else {
    throw PolicyError(fmt::format(
        "unknown key \"{}\" (expected rewarded, interstitial, banner, latency, faults or cap)",
        key));
  }
}

std::string FaultsText(const AdFaults& faults) {
  std::vector<std::string_view> names;
  if (faults.repeat) names.push_back("repeat");
  if (faults.echo) names.push_back("echo");
  if (faults.reorder) names.push_back("reorder");
  return names.empty() ? "none" : fmt::format("{}", fmt::join(names, "+"));
}

}  // namespace

// These names are also what ParseOutcome matches, so changing one changes the accepted policy
// text.
std::string_view AdOutcomeName(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::Watch:
      return "watch";
    case AdOutcome::Close:
      return "close";
    case AdOutcome::Fail:
      return "fail";
    case AdOutcome::NoFill:
      return "nofill";
    case AdOutcome::Never:
      return "never";
    case AdOutcome::Manual:
      return "manual";
  }
  return "?";
}

// With a window only the outcomes change, to Manual; latencies, faults and cap are the same in
// both cases.
AdPolicy AdPolicy::Default(bool headless) {
  AdPolicy policy;
  if (!headless) {
    policy.rewarded.outcome = AdOutcome::Manual;
    policy.interstitial.outcome = AdOutcome::Manual;
    policy.banner.outcome = AdOutcome::Manual;
  }
  return policy;
}

AdPolicy::Parsed AdPolicy::Parse(std::string_view text) {
  AdPolicy policy = Default(true);
  // Split would yield one empty item here and fail anyway; checking first gives a message with an
  // example.
  if (Trim(text).empty()) return {std::nullopt, "ad policy: empty (expected e.g. \"watch\")"};
  try {
    for (std::string_view item : Split(text, ',')) ApplyItem(policy, item);
  } catch (const PolicyError& e) {
    return {std::nullopt, fmt::format("ad policy \"{}\": {}", text, e.what())};
  }
  return {policy, {}};
}

// Leaves this policy untouched and carries its cap over. Outcomes go first, so a separate latency
// wins over one written with an outcome: rewarded "watch:2" with latency 1 ends at 1 second.
AdPolicy::Parsed AdPolicy::With(const AdPolicyChange& change) const {
  AdPolicy policy = *this;
  const std::pair<AdFormat, const std::optional<std::string>*> named[] = {
      {AdFormat::Rewarded, &change.rewarded},
      {AdFormat::Interstitial, &change.interstitial},
      {AdFormat::Banner, &change.banner}};
  try {
    bool anyNamed = false;
    for (const auto& [format, text] : named) {
      if (!*text) continue;
      anyNamed = true;
      ApplyOutcome(policy.For(format), Trim(**text));
    }
    if (change.latency) {
      const double seconds = CheckedLatency(*change.latency, fmt::format("{}", *change.latency));
      // Goes to the formats the change names, or to all three if it names none: banner with
      // latency 2 leaves the other two alone.
      for (const auto& [format, text] : named)
        if (!anyNamed || *text) policy.For(format).latency = seconds;
    }
    if (change.faults) policy.faults = ParseFaults(Trim(*change.faults));
  } catch (const PolicyError& e) {
    return {std::nullopt, fmt::format("ads: {}", e.what())};
  }
  return {policy, {}};
}

AdFormatPolicy& AdPolicy::For(AdFormat format) {
  // Casting const away is sound because this overload runs only on a non-const policy; it keeps
  // the choice of format in one switch.
  return const_cast<AdFormatPolicy&>(std::as_const(*this).For(format));
}

const AdFormatPolicy& AdPolicy::For(AdFormat format) const {
  switch (format) {
    case AdFormat::Rewarded:
      return rewarded;
    case AdFormat::Interstitial:
      return interstitial;
    case AdFormat::Banner:
      break;
  }
  // Outside the switch, so that a value without a case still returns a policy, the banner's.
  return banner;
}

// Latencies and faults are written even at their defaults, giving items such as
// "rewarded=watch:0.5" and "faults=none".
std::string AdPolicy::ToString() const {
  std::vector<std::string> items;
  for (AdFormat format : kFormats) {
    const AdFormatPolicy& p = For(format);
    items.push_back(
        fmt::format("{}={}:{}", AdFormatName(format), AdOutcomeName(p.outcome), p.latency));
  }
  items.push_back("faults=" + FaultsText(faults));
  // Written only when off, so that the default policy reads as it always has.
  if (!cap) items.push_back("cap=off");
  return fmt::format("{}", fmt::join(items, ","));
}

}  // namespace hr
