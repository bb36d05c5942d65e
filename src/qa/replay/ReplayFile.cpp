// SPDX-License-Identifier: MIT
#include "qa/replay/ReplayFile.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <set>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Time.h"
#include "platform/files/BoundedFile.h"
#include "platform/storage/ContentHash.h"

namespace {

using Json = nlohmann::ordered_json;
using Answer = hr::SdkAnswers::Answer;

// Turns a recorded session into lines of JSON and back. HeaderLine, FrameLine and EndLine build
// the text; Read loads a file within a size limit and hands its bytes to Parse, which splits them
// into lines, checks that the header belongs to this game and then reads the header and the body.
// The helpers report a bad line by throwing LineError, which Parse turns into the error text of
// Loaded. A running checksum ties both directions together, so frame lines must be folded in the
// same order and with the same bytes on each side. The Unrecordable checks hold a recording to the
// reader's limits before it is written.
constexpr const char* kMagicKey = "replay";
constexpr const char* kMagic = "hushrun";

// What is wrong with the line being read.
struct LineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Line {
  // A view into the text given to SplitLines, without the '\n'; that text must outlive it.
  std::string_view text;
  bool terminated = false;  // ended with '\n'
};

// A final '\n' does not open another line: "a\nb" gives "a" terminated and "b" unterminated, while
// "a\n" gives just "a". Empty text gives no lines, which Parse relies on to refuse an empty file.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back({text.substr(start), false});
      break;
    }
    lines.push_back({text.substr(start, end - start), true});
    start = end + 1;
  }
  return lines;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Writes compact JSON on a single line; line breaks inside strings come out escaped, so they
// cannot split a record. Bytes that are not valid UTF-8 are replaced, where the library's default
// would throw an exception that is not a LineError.
std::string Dump(const Json& json) {
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The fields of one line's object, with the checks every line shares.
class Fields final {
 public:
  // Keeps a reference, so the JSON value must outlive this object. Callers make sure it is an
  // object first: ReadHeader relies on CheckIdentity, and CheckEnd on the test in ReadBody.
  explicit Fields(const Json& object) : object_(object) {}

  // Refuses fields the format does not know, so a misspelt optional field is an error and is not
  // silently taken as absent.
  void OnlyKeys(std::initializer_list<std::string_view> allowed) const {
    for (const auto& [key, value] : object_.items())
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
        throw LineError(fmt::format("unknown field \"{}\"", key));
  }
  const Json* Find(std::string_view key) const {
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  const Json& Get(std::string_view key) const {
    if (const Json* value = Find(key)) return *value;
    throw LineError(fmt::format("\"{}\" is missing", key));
  }
  const Json& Array(std::string_view key, std::size_t most) const {
    const Json& value = Get(key);
    if (!value.is_array()) throw LineError(fmt::format("\"{}\" must be an array", key));
    if (value.size() > most)
      throw LineError(
          fmt::format("\"{}\" holds {} entries, more than {}", key, value.size(), most));
    return value;
  }

 private:
  const Json& object_;
};

// Accepts JSON integers only, so 1.0 is refused. Both bounds are inclusive.
std::int64_t WholeNumber(const Json& value, std::string_view what, std::int64_t least,
                         std::int64_t most) {
  // An unsigned value above the signed range is out of range whatever `most` is.
  const bool fits = value.is_number_integer() &&
                    (!value.is_number_unsigned() ||
                     value.get<std::uint64_t>() <=
                         static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
  // `fits` must be tested first: 18446744073709551615 read as a signed number would become -1 and
  // pass as an int preference.
  if (!fits || value.get<std::int64_t>() < least || value.get<std::int64_t>() > most)
    throw LineError(fmt::format("{} must be a whole number from {} to {}", what, least, most));
  return value.get<std::int64_t>();
}

// Whole numbers are accepted too. The limit applies to the magnitude, so `most` must not be
// negative.
double FiniteNumber(const Json& value, std::string_view what, double most) {
  if (!value.is_number() || !std::isfinite(value.get<double>()) ||
      std::abs(value.get<double>()) > most)
    throw LineError(fmt::format("{} must be a number from -{} to {}", what, most, most));
  return value.get<double>();
}

// Lengths are counted in bytes, not characters, and both limits are inclusive. The type is tested
// first because get_ref throws on a value that is not a string.
std::string Text(const Json& value, std::string_view what, std::size_t least, std::size_t most) {
  if (!value.is_string() || value.get_ref<const std::string&>().size() < least ||
      value.get_ref<const std::string&>().size() > most)
    throw LineError(fmt::format("{} must be text of {} to {} bytes", what, least, most));
  return value.get<std::string>();
}

std::uint64_t Fingerprint(const Json& value, std::string_view what) {
  const auto hash =
      value.is_string() ? hr::ContentHash::FromText(value.get<std::string>()) : std::nullopt;
  if (!hash) throw LineError(fmt::format("{} must be 16 hex digits", what));
  return *hash;
}

glm::ivec2 ScreenSize(const Json& value) {
  if (!value.is_array() || value.size() != 2) throw LineError("\"screen\" must be [width, height]");
  // The bounds also make the casts to int lossless.
  return {
      static_cast<int>(WholeNumber(value[0], "the screen's width", 1, ReplayFile::kMaxScreenSide)),
      static_cast<int>(
          WholeNumber(value[1], "the screen's height", 1, ReplayFile::kMaxScreenSide))};
}

// A missing "sdk" means no answers, which is how FrameLine writes a frame without them. `frame` is
// stamped on each answer: 0 for those in the header, otherwise the number of the frame.
std::vector<Answer> Answers(const Fields& fields, std::int64_t frame) {
  std::vector<Answer> answers;
  if (!fields.Find("sdk")) return answers;
  for (const Json& entry : fields.Array("sdk", ReplayFile::kMaxEventsPerFrame)) {
    if (!entry.is_array() || entry.size() != 2)
      throw LineError("each \"sdk\" answer must be [channel, answer]");
    std::string channel = Text(entry[0], "an SDK channel", 1, hr::SdkAnswers::kMaxChannelLength);
    if (!hr::SdkAnswers::ValidChannel(channel))
      throw LineError(fmt::format("\"{}\" is not an SDK channel name", channel));
    answers.push_back({frame, std::move(channel),
                       Text(entry[1], "an SDK answer", 0, hr::SdkAnswers::kMaxAnswerLength)});
  }
  return answers;
}

Json AnswersJson(const std::vector<Answer>& answers) {
  // Starts as an array so that no answers give [] and not null, and so that push_back appends each
  // pair as [channel, answer]; on an object it would insert a member instead.
  Json out = Json::array();
  for (const Answer& answer : answers) out.push_back({answer.channel, answer.value});
  return out;
}

hr::PrefsStore::Entry Pref(const Json& entry) {
  if (!entry.is_object()) throw LineError("each of \"prefs\" must be an object");
  const Fields fields(entry);
  fields.OnlyKeys({"key", "int", "float"});
  std::string key = Text(fields.Get("key"), "a preference's key", 1, ReplayFile::kMaxPrefKeyLength);
  const Json* asInt = fields.Find("int");
  const Json* asFloat = fields.Find("float");
  // True when both are there or both are missing, so what passes has exactly one, and asFloat can
  // be dereferenced below when asInt is null.
  if ((asInt != nullptr) == (asFloat != nullptr))
    throw LineError(fmt::format("preference \"{}\" needs one of \"int\" or \"float\"", key));
  if (asInt)
    return {std::move(key),
            static_cast<std::int32_t>(WholeNumber(*asInt, "an int preference",
                                                  std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max()))};
  // The limit keeps the double within float's range, which the narrowing cast needs to be defined.
  return {std::move(key), static_cast<float>(FiniteNumber(*asFloat, "a float preference",
                                                          std::numeric_limits<float>::max()))};
}

std::vector<hr::PrefsStore::Entry> Prefs(const Fields& fields) {
  std::vector<hr::PrefsStore::Entry> prefs;
  std::set<std::string, std::less<>> seen;
  for (const Json& entry : fields.Array("prefs", ReplayFile::kMaxPrefs)) {
    prefs.push_back(Pref(entry));
    // The entry is already in `prefs` here, but the throw discards the whole list, so a returned
    // list has unique keys.
    if (!seen.insert(prefs.back().key).second)
      throw LineError(fmt::format("preference \"{}\" is there twice", prefs.back().key));
  }
  return prefs;
}

Json PrefsJson(const std::vector<hr::PrefsStore::Entry>& prefs) {
  // An empty save must be written as []: the reader requires "prefs" and refuses anything but an
  // array.
  Json out = Json::array();
  for (const auto& [key, value] : prefs) {
    if (const auto* i = std::get_if<std::int32_t>(&value))
      out.push_back({{"key", key}, {"int", *i}});
    else
      out.push_back({{"key", key}, {"float", std::get<float>(value)}});
  }
  return out;
}

// The checks that decide whether the file is a replay this game can play at all; after them,
// anything wrong is damage.
void CheckIdentity(const Json& header, const std::string& name) {
  // find is kept to objects; for anything else the end iterator is a placeholder, and the test
  // below stops before using it.
  const auto magic = header.is_object() ? header.find(kMagicKey) : header.end();
  if (!header.is_object() || magic == header.end() || *magic != kMagic)
    throw LineError(fmt::format("{}: not a Hush Run replay", name));
  const auto format = header.find("format");
  if (format == header.end() || !format->is_number_integer())
    throw LineError(fmt::format("{}:1: \"format\" must be a whole number", name));
  // Format and version are compared before ReadHeader looks at the other fields, so a replay with
  // a different layout is reported as such and not as having an unknown or missing field.
  if (*format != ReplayFile::kFormat)
    throw LineError(fmt::format("{}: replay format {}; this game reads format {}", name,
                                Dump(*format), ReplayFile::kFormat));
  const auto game = header.find("game");
  if (game == header.end() || !game->is_string())
    throw LineError(fmt::format("{}:1: \"game\" must be the version that recorded it", name));
  if (*game != ReplayFile::GameVersion())
    throw LineError(
        fmt::format("{}: recorded by Hush Run {}; this is Hush Run {}, which cannot "
                    "replay it",
                    name, game->get<std::string>(), ReplayFile::GameVersion()));
}

ReplayFile::Header ReadHeader(const Json& json) {
  const Fields fields(json);
  fields.OnlyKeys({kMagicKey, "format", "game", "content", "seed", "screen", "prefs", "sdk"});
  ReplayFile::Header header;
  // CheckIdentity has already established that "game" is there and is a string.
  header.game = json.at("game").get<std::string>();
  header.content = Fingerprint(fields.Get("content"), "\"content\"");
  const Json& seed = fields.Get("seed");
  // The seed may use all 64 bits, so WholeNumber, which ends at the signed maximum, would refuse
  // its upper half.
  if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0))
    throw LineError("\"seed\" must be a whole number from 0 to 2^64 - 1");
  header.seed = seed.get<std::uint64_t>();
  header.screen = ScreenSize(fields.Get("screen"));
  header.prefs = Prefs(fields);
  header.answers = Answers(fields, 0);
  return header;
}

std::vector<hr::KeyCode> Keys(const Fields& fields) {
  std::vector<hr::KeyCode> keys;
  if (!fields.Find("keys")) return keys;
  for (const Json& name : fields.Array("keys", ReplayFile::kMaxEventsPerFrame)) {
    // A value that is not text is treated as None, so it gets the same error as an unknown name.
    const hr::KeyCode key =
        name.is_string() ? hr::Input::KeyFromName(name.get<std::string>()) : hr::KeyCode::None;
    if (key == hr::KeyCode::None) throw LineError(fmt::format("{} is not a key", Dump(name)));
    keys.push_back(key);
  }
  return keys;
}

std::vector<glm::vec2> Clicks(const Fields& fields) {
  std::vector<glm::vec2> clicks;
  if (!fields.Find("clicks")) return clicks;
  for (const Json& point : fields.Array("clicks", ReplayFile::kMaxEventsPerFrame)) {
    if (!point.is_array() || point.size() != 2) throw LineError("each click must be [x, y]");
    clicks.emplace_back(FiniteNumber(point[0], "a click's x", ReplayFile::kMaxClickCoordinate),
                        FiniteNumber(point[1], "a click's y", ReplayFile::kMaxClickCoordinate));
  }
  return clicks;
}

ReplayFrame ReadFrame(const Json& json, std::int64_t number) {
  if (!json.is_object()) throw LineError("not a JSON object");
  const Fields fields(json);
  fields.OnlyKeys({"f", "dt", "screen", "keys", "clicks", "sdk", "trace"});
  // Frames count from 1 without gaps or repeats: after four frames `number` is 5, and a line with
  // "f" 6 or 4 is refused.
  const std::int64_t f = WholeNumber(fields.Get("f"), "\"f\"", 1, ReplayFile::kMaxFrames);
  if (f != number)
    throw LineError(fmt::format("frame {} where frame {} belongs: frames are missing", f, number));
  ReplayFrame frame;
  const Json& dt = fields.Get("dt");
  // Written as !(dt >= 0) so that a value that is not a number would fail too.
  if (!dt.is_number() || !(dt.get<double>() >= 0.0) || dt.get<double>() > hr::Time::kLongestFrame)
    throw LineError(fmt::format("\"dt\" must be seconds from 0 to {}", hr::Time::kLongestFrame));
  frame.dt = static_cast<float>(dt.get<double>());
  if (const Json* screen = fields.Find("screen")) frame.screen = ScreenSize(*screen);
  frame.keys = Keys(fields);
  frame.clicks = Clicks(fields);
  frame.answers = Answers(fields, number);
  if (const Json* trace = fields.Find("trace")) frame.trace = Fingerprint(*trace, "\"trace\"");
  return frame;
}

// `frames` and `sum` are what ReadBody gathered so far. The count is compared first, so a lost
// frame line is reported as a wrong count and not as a bad checksum.
void CheckEnd(const Json& json, std::int64_t frames, std::uint64_t sum) {
  const Fields fields(json);
  fields.OnlyKeys({"end", "sum"});
  const std::int64_t count = WholeNumber(fields.Get("end"), "\"end\"", 0, ReplayFile::kMaxFrames);
  if (count != frames)
    throw LineError(
        fmt::format("the closing line counts {} frames, the file holds {}", count, frames));
  if (Fingerprint(fields.Get("sum"), "\"sum\"") != sum)
    throw LineError("the frames do not match the closing line's checksum: the file is damaged");
}

// Reads the lines after the header into `replay`; false when the last one was cut off.
bool ReadBody(const std::vector<Line>& lines, ReplayFile& replay, const std::string& name) {
  // Must start from the same seed as the recorder, or no checksum would match.
  std::uint64_t sum = ReplayFile::kSumSeed;
  bool ended = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const auto where = [&] { return fmt::format("{}:{}: ", name, i + 1); };
    try {
      // Blank lines are not folded into the checksum and may even follow the closing line; any
      // other line there is refused.
      if (IsBlank(line.text)) continue;
      if (ended) throw LineError("a line after the closing line");
      if (line.text.size() > ReplayFile::kMaxLineBytes)
        throw LineError(fmt::format("longer than {} bytes", ReplayFile::kMaxLineBytes));
      // With exceptions off, text that does not parse gives a discarded value. If the line ended
      // in '\n' it was not cut off, so it goes on to ReadFrame, which refuses it as not an object.
      const Json json = Json::parse(line.text, nullptr, false);
      if (json.is_discarded() && !line.terminated) return false;  // cut off mid-line
      // The "end" field alone tells a closing line from a frame.
      if (json.is_object() && json.contains("end")) {
        CheckEnd(json, static_cast<std::int64_t>(replay.frames.size()), sum);
        ended = true;
        continue;
      }
      // Tested before adding, so exactly kMaxFrames frames are accepted and the next one is
      // refused.
      if (static_cast<std::int64_t>(replay.frames.size()) >= ReplayFile::kMaxFrames)
        throw LineError(fmt::format("more than {} frames", ReplayFile::kMaxFrames));
      replay.frames.push_back(ReadFrame(json, static_cast<std::int64_t>(replay.frames.size()) + 1));
      // FrameLine's text includes the '\n' that SplitLines removed, so it is put back. A last
      // frame that parses but lacks its '\n' is therefore kept and summed as if it had been
      // written whole.
      sum = ReplayFile::FrameSum(sum, std::string(line.text) + '\n');
    } catch (const LineError& e) {
      throw LineError(where() + e.what());
    }
  }
  // Stays false when the lines run out before a closing line; the early return above leaves it at
  // its default, also false.
  replay.complete = ended;
  return true;
}

// Returns a phrase that callers place in their own sentence, or empty text when the answers fit.
std::string UnrecordableAnswers(const std::vector<Answer>& answers) {
  if (answers.size() > ReplayFile::kMaxEventsPerFrame)
    return fmt::format("{} SDK answers in one frame", answers.size());
  for (const Answer& answer : answers) {
    if (!hr::SdkAnswers::ValidChannel(answer.channel))
      return fmt::format("the SDK channel \"{}\"", answer.channel);
    if (answer.value.size() > hr::SdkAnswers::kMaxAnswerLength)
      return fmt::format("an answer of {} bytes on \"{}\"", answer.value.size(), answer.channel);
  }
  return {};
}

// The same range ScreenSize accepts, so a size that passes here can be read back.
bool OnScreen(glm::ivec2 size) {
  return size.x >= 1 && size.y >= 1 && size.x <= ReplayFile::kMaxScreenSide &&
         size.y <= ReplayFile::kMaxScreenSide;
}

}  // namespace

std::string ReplayFile::Unrecordable(const Header& header) {
  if (!OnScreen(header.screen))
    return fmt::format("a screen of {}x{} pixels", header.screen.x, header.screen.y);
  if (header.prefs.size() > kMaxPrefs) return fmt::format("{} preferences", header.prefs.size());
  for (const auto& [key, value] : header.prefs) {
    if (key.empty() || key.size() > kMaxPrefKeyLength)
      return fmt::format("a preference key of {} bytes", key.size());
    // The JSON library writes infinities and NaN as null, which the reader would refuse.
    if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f))
      return fmt::format("the preference \"{}\", which is not a number", key);
  }
  if (std::string answers = UnrecordableAnswers(header.answers); !answers.empty()) return answers;
  // Builds the real line to measure it, since escaping and field names add to the size. The count
  // includes the '\n'.
  if (HeaderLine(header).size() > kMaxHeaderBytes) return "a save too large";
  return {};
}

// Does not measure the finished line; ReplayRecorder::EndFrame checks that against kMaxLineBytes
// itself.
std::string ReplayFile::Unrecordable(const ReplayFrame& frame) {
  if (frame.keys.size() > kMaxEventsPerFrame || frame.clicks.size() > kMaxEventsPerFrame)
    return fmt::format("{} keys and {} clicks in one frame", frame.keys.size(),
                       frame.clicks.size());
  for (const glm::vec2 click : frame.clicks)
    if (!std::isfinite(click.x) || !std::isfinite(click.y) ||
        std::abs(click.x) > kMaxClickCoordinate || std::abs(click.y) > kMaxClickCoordinate)
      return "a click far off the screen";
  if (frame.screen && !OnScreen(*frame.screen))
    return fmt::format("a screen of {}x{} pixels", frame.screen->x, frame.screen->y);
  return UnrecordableAnswers(frame.answers);
}

// CheckIdentity compares this text exactly, so changing it makes existing replays unplayable.
std::string_view ReplayFile::GameVersion() {
  return HR_GAME_VERSION;
}

std::string ReplayFile::HeaderLine(const Header& header) {
  // ordered_json keeps the fields in the order given here. "prefs" is written even when empty
  // because the reader requires it.
  const Json json{{kMagicKey, kMagic},
                  {"format", kFormat},
                  {"game", header.game},
                  {"content", hr::ContentHash::ToText(header.content)},
                  {"seed", header.seed},
                  {"screen", {header.screen.x, header.screen.y}},
                  {"prefs", PrefsJson(header.prefs)},
                  {"sdk", AnswersJson(header.answers)}};
  return Dump(json) + '\n';
}

std::string ReplayFile::FrameLine(std::int64_t number, const ReplayFrame& frame) {
  // The float widens to double exactly and is written with enough digits to come back the same:
  // 0.1f becomes 0.10000000149011612, which ReadFrame narrows to 0.1f again.
  Json json{{"f", number}, {"dt", frame.dt}};
  if (frame.screen) json["screen"] = {frame.screen->x, frame.screen->y};
  if (!frame.keys.empty()) {
    // The reference is good only until another field is added: ordered_json stores its members in
    // a vector, which may move them. Each list is filled before the next field is created.
    Json& keys = json["keys"] = Json::array();
    for (const hr::KeyCode key : frame.keys) keys.push_back(hr::Input::KeyName(key));
  }
  if (!frame.clicks.empty()) {
    Json& clicks = json["clicks"] = Json::array();
    for (const glm::vec2 click : frame.clicks) clicks.push_back({click.x, click.y});
  }
  if (!frame.answers.empty()) json["sdk"] = AnswersJson(frame.answers);
  if (frame.trace) json["trace"] = hr::ContentHash::ToText(*frame.trace);
  return Dump(json) + '\n';
}

std::string ReplayFile::EndLine(std::int64_t frames, std::uint64_t sum) {
  return Dump(Json{{"end", frames}, {"sum", hr::ContentHash::ToText(sum)}}) + '\n';
}

// Pass the result of one call to the next, starting from kSumSeed, with each line including its
// '\n'.
std::uint64_t ReplayFile::FrameSum(std::uint64_t sum, std::string_view frameLine) {
  return hr::ContentHash::Fold(sum, frameLine);
}

ReplayFile::Loaded ReplayFile::Read(const std::filesystem::path& file) {
  const std::string name = file.generic_string();
  hr::BoundedFile::Read read = hr::BoundedFile::ReadAll(file, kMaxFileBytes);
  switch (read.problem) {
    case hr::BoundedFile::Problem::None:
      return Parse(read.bytes, name);
    case hr::BoundedFile::Problem::TooLarge:
      // The shift turns bytes into MiB: 268435456 >> 20 is 256.
      return {std::nullopt,
              fmt::format("{}: larger than a replay can be ({} MiB)", name, kMaxFileBytes >> 20),
              {}};
    case hr::BoundedFile::Problem::Missing:
    case hr::BoundedFile::Problem::Unreadable:
      return {std::nullopt, fmt::format("{}: cannot read the replay", name), {}};
    default:
      return {
          std::nullopt, fmt::format("{}: {}", name, read.Explain("a replay", kMaxFileBytes)), {}};
  }
}

ReplayFile::Loaded ReplayFile::Parse(std::string_view text, const std::string& name) {
  const std::vector<Line> lines = SplitLines(text);
  // The length is tested before parsing, so an oversized first line costs no JSON work.
  if (lines.empty() || lines.front().text.size() > kMaxHeaderBytes)
    return {std::nullopt, fmt::format("{}: not a Hush Run replay", name), {}};
  ReplayFile replay;
  bool whole = true;
  try {
    const Json header = Json::parse(lines.front().text, nullptr, false);
    CheckIdentity(header, name);
    try {
      replay.header = ReadHeader(header);
    } catch (const LineError& e) {
      // Only ReadHeader's errors get the prefix here; those of CheckIdentity and ReadBody already
      // name the file.
      throw LineError(fmt::format("{}:1: {}", name, e.what()));
    }
    whole = ReadBody(lines, replay, name);
  } catch (const LineError& e) {
    // One bad line refuses the whole replay; frames read before it are dropped.
    return {std::nullopt, e.what(), {}};
  }
  std::string notice;
  // A missing closing line is a notice, not an error. With two whole frames and half of a third,
  // it says the recording stops after frame 2 with its last line cut off.
  if (!replay.complete)
    notice = fmt::format(
        "{}: the recording stops after frame {} without its closing line{} (the "
        "game ended during the session); replaying what it holds",
        name, replay.frames.size(), whole ? "" : " and with its last line cut off");
  return {std::move(replay), {}, std::move(notice)};
}
