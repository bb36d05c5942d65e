// SPDX-License-Identifier: MIT
#include "qa/ScriptParser.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "content/StrictJson.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture2D.h"

namespace {

using Json = nlohmann::ordered_json;
using Action = ScriptCommand::Action;

// Turns script text into checked commands, or into the first error with its line number. Parse
// cuts the text into lines and hands each one that is not blank or a comment to ReadLine, which
// checks the raw JSON, parses it and picks a reader by the "cmd" value. Each reader refuses stray
// fields, then takes what it needs through Fields and returns an action. A problem anywhere below
// Parse is thrown as LineError without a line number; Parse catches it, adds the number and drops
// the commands read so far.
constexpr std::string_view kCommands =
    "frames, seconds, click, press, key, gui, until, pref, dump, expect, ads, ad-request, "
    "screenshot";
// Rounded because the reciprocal of a stored step need not be whole: a step slightly above 1/60
// gives a little under 60, and FramesFor needs exactly 60.
const double kFramesPerSecond = std::round(1.0 / hr::Time::kFixedStep);
constexpr std::int64_t kMaxPictureSide = hr::Texture2D::kMaxSide;  // pixels

// What is wrong with the line being read.
struct LineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Strips spaces, tabs and the carriage return that a CRLF file leaves at the end of a line. A line
// of nothing else becomes empty, which IsComment then skips.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Expects a trimmed line, so an indented comment is recognised too. The markers count only at the
// start: a # after a command is part of the JSON text and makes it invalid.
bool IsComment(std::string_view line) {
  return line.empty() || line.starts_with('#') || line.starts_with("//");
}

// The fields of one command object, with the checks every command shares.
class Fields final {
 public:
  // Keeps a reference to the object, not a copy, so the object must outlive this. ReadLine holds
  // both as locals, the object declared first.
  Fields(const Json& object, std::string cmd) : object_(object), cmd_(std::move(cmd)) {}

  // The readers call this before they fetch anything, so a misspelt optional field, such as
  // "widht", is an error instead of being ignored.
  void OnlyKeys(std::initializer_list<std::string_view> allowed) const {
    for (const auto& [key, value] : object_.items()) {
      if (key == "cmd") continue;
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
        throw LineError(fmt::format("unknown field \"{}\" for {}", key, cmd_));
    }
  }
  bool Has(std::string_view key) const { return object_.contains(key); }
  // `what` is used only in the message for an absent field. Callers that have already asked Has
  // pass an empty text.
  const Json& Get(std::string_view key, std::string_view what) const {
    const auto it = object_.find(key);
    if (it == object_.end()) throw LineError(fmt::format("{} needs \"{}\" ({})", cmd_, key, what));
    return *it;
  }
  std::string String(std::string_view key, std::string_view what) const {
    const Json& value = Get(key, what);
    // The type is tested first because get<std::string> throws the JSON library's own exception on
    // another type, and Parse catches only LineError. The empty string is refused along with wrong
    // types.
    if (!value.is_string() || value.get<std::string>().empty())
      throw LineError(fmt::format("\"{}\" of {} must be {}", key, cmd_, what));
    return value.get<std::string>();
  }
  double Seconds(std::string_view key) const {
    // The 86400 in this text is kMaxSeconds written out; the two have to change together.
    constexpr std::string_view what = "seconds, a number from 0 to 86400";
    const Json& value = Get(key, what);
    if (!value.is_number() || value.get<double>() < 0.0 ||
        value.get<double>() > ScriptParser::kMaxSeconds)
      throw LineError(fmt::format("\"{}\" of {} must be {}", key, cmd_, what));
    return value.get<double>();
  }

 private:
  const Json& object_;
  std::string cmd_;
};

Action ReadFrames(const Fields& f) {
  f.OnlyKeys({"n"});
  // The same ceiling as a wait in seconds: at 60 frames a second, 86400 s is 5184000 frames.
  const std::int64_t most = ScriptParser::FramesFor(ScriptParser::kMaxSeconds);
  const std::string what = fmt::format("a whole number from 0 to {}", most);
  const Json& n = f.Get("n", what);
  // A number written as 5.0 is a float to the JSON library and is refused. An unsigned value above
  // the signed 64-bit range turns negative in the conversion and fails the first comparison.
  if (!n.is_number_integer() || n.get<std::int64_t>() < 0 || n.get<std::int64_t>() > most)
    throw LineError(fmt::format("\"n\" of frames must be {}", what));
  return ScriptCommand::RunFrames{n.get<std::int64_t>()};
}

Action ReadSeconds(const Fields& f) {
  f.OnlyKeys({"s"});
  // Becomes the same action as "frames", so the runner has one loop for both. At 60 frames a
  // second 0.5 s is 30 frames, and 0.01 s, which is 0.6 of a frame, is 1.
  return ScriptCommand::RunFrames{ScriptParser::FramesFor(f.Seconds("s"))};
}

Action ReadClick(const Fields& f) {
  f.OnlyKeys({"name"});
  return ScriptCommand::Click{f.String("name", "the name of a UI object")};
}

Action ReadPress(const Fields& f) {
  f.OnlyKeys({"mode"});
  const std::string name = f.String("mode", "a movement mode such as \"Crawl\"");
  const auto mode = WalkTypeFromName(name);
  if (!mode) throw LineError(fmt::format("unknown movement mode \"{}\"", name));
  return ScriptCommand::Press{*mode};
}

Action ReadKey(const Fields& f) {
  f.OnlyKeys({"key"});
  constexpr const char* kKeys =
      "Q, Space, Escape, 1, 2, 3, F11, Start, PadLeft, PadRight, PadUp, PadDown, PadA, Background "
      "or Foreground";
  const std::string name = f.String("key", fmt::format("a key name: {}", kKeys));
  const hr::KeyCode key = hr::Input::KeyFromName(name);
  // KeyCode::None doubles as the answer for a name that is not known, so it can never be a key to
  // press.
  if (key == hr::KeyCode::None)
    throw LineError(fmt::format("unknown key \"{}\" ({})", name, kKeys));
  return ScriptCommand::Key{key};
}

Action ReadGui(const Fields& f) {
  f.OnlyKeys({"label"});
  return ScriptCommand::GuiClick{f.String("label", "the label of a debug GUI button")};
}

Action ReadUntil(const Fields& f) {
  f.OnlyKeys({"event", "timeout", "where"});
  ScriptCommand::Until until;
  until.event = f.String("event", "the name of a trace event such as \"pass\"");
  until.timeout = f.Seconds("timeout");
  // The runner counts these frames; the seconds are kept for its timeout message. A timeout of 0
  // gives 0 frames, so such a wait runs none and fails.
  until.maxFrames = ScriptParser::FramesFor(until.timeout);
  if (f.Has("where")) {
    const Json& where = f.Get("where", "");
    if (!where.is_object())
      throw LineError("\"where\" of until must be an object of event fields and their values");
    // Null, booleans, numbers and strings pass; arrays and objects do not. The runner compares
    // each one whole with the event's field.
    for (const auto& [key, value] : where.items())
      if (!value.is_primitive())
        throw LineError(fmt::format("\"where\" field \"{}\" must be a plain value", key));
    until.where = where;
  }
  return until;
}

Action ReadPref(const Fields& f) {
  f.OnlyKeys({"key", "int", "float"});
  ScriptCommand::Pref pref;
  pref.key = f.String("key", "a preference key such as \"Level\"");
  // Equal answers mean both fields are there or neither is.
  if (f.Has("int") == f.Has("float"))
    throw LineError("pref needs exactly one of \"int\" and \"float\"");
  if (f.Has("int")) {
    const Json& value = f.Get("int", "");
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (!value.is_number_integer() || value.get<std::int64_t>() < kMin ||
        value.get<std::int64_t>() > kMax)
      throw LineError("\"int\" of pref must be a whole number that fits 32 bits");
    // The type stored here matters as well as the value: the runner picks the integer or the float
    // setter by which one the variant holds.
    pref.value = static_cast<std::int32_t>(value.get<std::int64_t>());
  } else {
    const Json& value = f.Get("float", "");
    // No setting of the game is infinite: a float beyond the range would become one.
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        std::abs(value.get<double>()) > std::numeric_limits<float>::max())
      throw LineError("\"float\" of pref must be a number a float holds");
    pref.value = value.get<float>();
  }
  return pref;
}

Action ReadAds(const Fields& f) {
  f.OnlyKeys({"rewarded", "interstitial", "banner", "latency", "faults"});
  constexpr std::string_view kOutcome = "an outcome: watch, close, fail, nofill, never or manual";
  ScriptCommand::Ads ads;
  // Only the fields given are set in the change.
  if (f.Has("rewarded")) ads.change.rewarded = f.String("rewarded", kOutcome);
  if (f.Has("interstitial")) ads.change.interstitial = f.String("interstitial", kOutcome);
  if (f.Has("banner")) ads.change.banner = f.String("banner", kOutcome);
  if (f.Has("latency")) ads.change.latency = f.Seconds("latency");
  if (f.Has("faults")) ads.change.faults = f.String("faults", "repeat, echo, reorder or none");
  // Checked against any policy: a change either applies to every policy or to none.
  if (const auto checked = hr::AdPolicy::Default(true).With(ads.change); !checked)
    throw LineError(checked.error);
  return ads;
}

Action ReadAdRequest(const Fields& f) {
  f.OnlyKeys({"type"});
  const std::string name = f.String("type", "the purpose of the video, such as \"TripleReward\"");
  // Walks the enum by number and compares names, so it relies on the purposes being consecutive
  // from TripleReward to FailGame. One added outside that range would not be found, and the
  // message below lists the names by hand.
  for (int value = static_cast<int>(AdsType::TripleReward);
       value <= static_cast<int>(AdsType::FailGame); ++value)
    if (AdsTypeName(static_cast<AdsType>(value)) == name)
      return ScriptCommand::AdRequest{static_cast<AdsType>(value)};
  throw LineError(
      fmt::format("unknown purpose \"{}\" (TripleReward, OrnamentUnlock, GetKey, "
                  "Turntable, StoreGetCoin or FailGame)",
                  name));
}

Action ReadScreenshot(const Fields& f) {
  f.OnlyKeys({"out", "width", "height"});
  constexpr std::string_view kPath = "the path of the PNG file to write";
  ScriptCommand::Screenshot shot;
  const std::string out = f.String("out", kPath);
  // A NUL would cut the path short where the system reads it, and a picture needs a file name.
  if (out.find('\0') != std::string::npos)
    throw LineError(fmt::format("\"out\" of screenshot must be {}, without a NUL", kPath));
  shot.out = out;
  // "shots/" has an empty file name and "shots/.." has "..", so both are refused here, without
  // looking at the disk.
  if (const auto name = shot.out.filename(); name.empty() || name == "." || name == "..")
    throw LineError(fmt::format("\"out\" of screenshot names a folder, not a file: \"{}\"", out));
  // With neither given, both stay 0, which stands for the session's screen.
  if (f.Has("width") != f.Has("height"))
    throw LineError("screenshot takes \"width\" and \"height\" together, or neither");
  const std::string what = fmt::format("a whole number of pixels from 1 to {}", kMaxPictureSide);
  const auto side = [&](std::string_view key) {
    const Json& value = f.Get(key, what);
    // The bounds are tested on the 64-bit value, before it is narrowed to int, so a huge number
    // cannot wrap into the range.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 1 ||
        value.get<std::int64_t>() > kMaxPictureSide)
      throw LineError(fmt::format("\"{}\" of screenshot must be {}", key, what));
    return static_cast<int>(value.get<std::int64_t>());
  };
  if (f.Has("width")) {
    shot.width = side("width");
    shot.height = side("height");
  }
  return shot;
}

Action ReadDump(const Fields& f) {
  // With an empty list, a field other than "cmd" is an error.
  f.OnlyKeys({});
  return ScriptCommand::Dump{};
}

Action ReadExpect(const Json& object, const Fields& f) {
  f.OnlyKeys({"path", "equals", "near", "tol", "gt", "lt"});
  // Takes the raw object because ScriptExpectation does its own field checks. It reports a problem
  // as a string, which is rethrown as LineError so that Parse can add the line.
  auto parsed = ScriptExpectation::Parse(object);
  if (auto* message = std::get_if<std::string>(&parsed)) throw LineError(*message);
  return std::get<ScriptExpectation>(std::move(parsed));
}

// A key given twice would silently lose one of its values; nesting without end would use up
// the stack of whatever walks the value.
void CheckStrictly(std::string_view text) {
  const auto problem = StrictJson::Check(text, ScriptExpectation::kMaxNesting, false);
  if (!problem) return;
  // Duplicates are told apart by the message text, so a change of that wording in StrictJson would
  // send them to the general message below.
  if (problem->message == "duplicate key")
    throw LineError(fmt::format("\"{}\" is given twice", problem->path));
  // Cuts the path to its top-level field: "where.a" becomes "where". A path that is empty or
  // starts with a bracket leaves nothing, and the message then speaks of the whole line.
  const std::string field = problem->path.substr(0, problem->path.find_first_of(".["));
  throw LineError(field.empty() ? "the line is " + problem->message
                                : fmt::format("\"{}\" is {}", field, problem->message));
}

ScriptCommand ReadLine(std::string_view text, int line) {
  // Has to look at the text itself, before parsing: the parsed object no longer shows that a key
  // was repeated.
  CheckStrictly(text);
  // Parsing with exceptions off marks bad text as discarded, so it can be reported as a LineError
  // like other problems.
  Json object = Json::parse(text, nullptr, false);
  if (object.is_discarded()) throw LineError("not valid JSON");
  if (!object.is_object()) throw LineError("a command must be a JSON object");
  const auto cmd = object.find("cmd");
  if (cmd == object.end() || !cmd->is_string())
    throw LineError(fmt::format("a command needs \"cmd\" ({})", kCommands));
  const std::string name = cmd->get<std::string>();
  const Fields f(object, name);
  // The Dump is a placeholder: each branch below replaces it, and an unknown name throws. A new
  // command needs a branch here and its name in kCommands.
  ScriptCommand command{line, name, ScriptCommand::Dump{}};
  if (name == "frames")
    command.action = ReadFrames(f);
  else if (name == "seconds")
    command.action = ReadSeconds(f);
  else if (name == "click")
    command.action = ReadClick(f);
  else if (name == "press")
    command.action = ReadPress(f);
  else if (name == "key")
    command.action = ReadKey(f);
  else if (name == "gui")
    command.action = ReadGui(f);
  else if (name == "until")
    command.action = ReadUntil(f);
  else if (name == "pref")
    command.action = ReadPref(f);
  else if (name == "dump")
    command.action = ReadDump(f);
  else if (name == "expect")
    command.action = ReadExpect(object, f);
  else if (name == "ads")
    command.action = ReadAds(f);
  else if (name == "ad-request")
    command.action = ReadAdRequest(f);
  else if (name == "screenshot")
    command.action = ReadScreenshot(f);
  else
    throw LineError(fmt::format("unknown command \"{}\" ({})", name, kCommands));
  return command;
}

}  // namespace

ScriptParser::Parsed ScriptParser::Parse(std::string_view text) {
  Parsed parsed;
  int line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t end = text.find('\n');
    const std::string_view content = Trim(text.substr(0, end));
    // A last line without a newline takes the rest of the text, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (IsComment(content)) continue;
    try {
      parsed.commands.push_back(ReadLine(content, line));
    } catch (const LineError& e) {
      parsed.error = Error{line, e.what()};
      // The caller gets either the whole script or an error, never the commands that came before
      // the bad line.
      parsed.commands.clear();
      return parsed;
    }
  }
  return parsed;
}

// Callers check the range first. Zero gives 0 frames, and 1.01 s at 60 frames a second is 60.6, so
// 61.
std::int64_t ScriptParser::FramesFor(double seconds) {
  // The epsilon keeps 1 s at 60 frames when 1/60 does not divide it exactly.
  return static_cast<std::int64_t>(std::ceil(seconds * kFramesPerSecond - 1e-9));
}
