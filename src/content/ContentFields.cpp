// SPDX-License-Identifier: MIT
#include "content/ContentFields.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "content/ContentError.h"
#include "content/StrictJson.h"
#include "platform/files/BoundedFile.h"

namespace {

// Turns content JSON into typed values, and reports a mistake as a ContentError naming the file
// and the place in it. ReadDocument loads a file and passes its bytes to ParseDocument; a
// ContentFields then wraps one object of the result. Its readers look a key up through Find or
// Required and pass the value to a converter that checks type and range. Element wraps an array
// entry in a new ContentFields whose path extends its parent's, so errors deep in a document still
// show where they are.
const nlohmann::json& EmptyArray() {
  static const nlohmann::json kEmpty = nlohmann::json::array();
  return kEmpty;
}

// nlohmann prefixes its messages with an id ("[json.exception.parse_error.101] "); the content
// author wants the line and column, not the id.
std::string WithoutExceptionId(std::string_view what) {
  // Only a leading bracketed id is cut, up to and including "] "; other text comes back unchanged.
  if (what.starts_with('[')) {
    const auto close = what.find("] ");
    if (close != std::string_view::npos) what.remove_prefix(close + 2);
  }
  return std::string(what);
}

// The bound itself is allowed on each axis. A NaN fails its comparison and so counts as outside.
bool Within(glm::vec3 v, float bound) {
  return std::abs(v.x) <= bound && std::abs(v.y) <= bound && std::abs(v.z) <= bound;
}

}  // namespace

std::string ContentFields::Show(glm::vec3 v) {
  return fmt::format("[{}, {}, {}]", v.x, v.y, v.z);
}

ContentFields::ContentFields(const nlohmann::json& object, std::string file, std::string entry)
    : object_(object), file_(std::move(file)), entry_(std::move(entry)) {
  // Checked once here, so the key lookups below can rely on having an object. An empty entry_
  // stands for the document's top level.
  if (!object_.is_object())
    throw ContentError(
        entry_.empty()
            ? fmt::format("{}: must hold a JSON object, not {}", file_, object_.type_name())
            : fmt::format("{}: {}: must be an object, not {}", file_, entry_, object_.type_name()));
}

nlohmann::json ContentFields::ReadDocument(const std::filesystem::path& file) {
  const std::string shown = file.generic_string();
  const hr::BoundedFile::Read read = hr::BoundedFile::ReadAll(file, kMaxDocumentBytes);
  // A folder in the file's place is reported as a missing file; the remaining problems get their
  // wording from Explain.
  switch (read.problem) {
    case hr::BoundedFile::Problem::None:
      return ParseDocument(read.bytes, shown);
    case hr::BoundedFile::Problem::Missing:
    case hr::BoundedFile::Problem::Folder:
      throw ContentError(fmt::format("{}: file not found", shown));
    default:
      throw ContentError(
          fmt::format("{}: {}", shown, read.Explain("a content file", kMaxDocumentBytes)));
  }
}

nlohmann::json ContentFields::ParseDocument(std::string_view text, const std::string& shownPath) {
  try {
    // The strict check runs before the parser and is given the nesting limit. The ContentError
    // thrown here passes the catch below untouched, because it is a std::runtime_error and not an
    // nlohmann exception.
    if (const auto problem = StrictJson::Check(text, kMaxNesting, /*comments=*/true)) {
      throw ContentError(problem->path.empty() ? fmt::format("{}: {}", shownPath, problem->message)
                                               : fmt::format("{}: {}: {}", shownPath, problem->path,
                                                             problem->message));
    }
    return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true,
                                 /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(
        fmt::format("{}: not valid JSON: {}", shownPath, WithoutExceptionId(e.what())));
  }
}

// Without this check a misspelled optional key would look absent and its default would be used
// silently. The first unknown key ends the loading.
void ContentFields::OnlyKeys(std::initializer_list<std::string_view> known) const {
  for (const auto& [key, value] : object_.items()) {
    bool listed = false;
    for (std::string_view k : known) listed = listed || k == key;
    if (!listed) Fail(key, "unknown key");
  }
}

bool ContentFields::Has(std::string_view key) const {
  return Find(key) != nullptr;
}

// A key holding an explicit null counts as present, so the optional readers refuse it by type
// instead of treating it as absent.
const nlohmann::json* ContentFields::Find(std::string_view key) const {
  const auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

const nlohmann::json& ContentFields::Required(std::string_view key) const {
  const nlohmann::json* value = Find(key);
  // Fail always throws, which is what makes the dereference below valid.
  if (!value) Fail(key, "missing");
  return *value;
}

// Inside entry "parts[2]" the key "size" gives "parts[2].size"; at the top level it is just
// "size".
std::string ContentFields::PathOf(std::string_view key) const {
  return entry_.empty() ? std::string(key) : fmt::format("{}.{}", entry_, key);
}

std::string ContentFields::PathOf(std::string_view key, std::size_t index) const {
  return fmt::format("{}[{}]", PathOf(key), index);
}

void ContentFields::Fail(std::string_view key, std::string_view message) const {
  FailAt(PathOf(key), message);
}

void ContentFields::FailAt(const std::string& path, std::string_view message) const {
  throw ContentError(fmt::format("{}: {}: {}", file_, path, message));
}

std::string ContentFields::ToString(const nlohmann::json& value, const std::string& path) const {
  // The type is tested first because get would otherwise throw nlohmann's own exception, which
  // names neither file nor path.
  if (!value.is_string()) FailAt(path, fmt::format("must be a string, not {}", value.type_name()));
  return value.get<std::string>();
}

float ContentFields::ToFloat(const nlohmann::json& value, const std::string& path) const {
  if (!value.is_number()) FailAt(path, fmt::format("must be a number, not {}", value.type_name()));
  // Read as a double first, so that a number too large for a float, such as 1e39, is refused
  // before it is narrowed.
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
    FailAt(path, fmt::format("{} is out of range", number));
  return static_cast<float>(number);
}

int ContentFields::ToInt(const nlohmann::json& value, const std::string& path) const {
  // A number written as 5.0 is refused too, since nlohmann holds it as floating point. The message
  // shows a wrong number itself, but only the type name of anything else.
  if (!value.is_number_integer())
    FailAt(path, fmt::format("must be an integer, not {}",
                             value.is_number() ? value.dump() : value.type_name()));
  // The parser holds non-negative integers as unsigned 64-bit values. They are compared as such
  // because 18446744073709551615 read as signed would become -1 and pass the range test.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      FailAt(path, fmt::format("{} is out of range", value.dump()));
    return static_cast<int>(value.get<std::uint64_t>());
  }
  const std::int64_t number = value.get<std::int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
    FailAt(path, fmt::format("{} is out of range", value.dump()));
  return static_cast<int>(number);
}

glm::vec3 ContentFields::ToVec3(const nlohmann::json& value, const std::string& path) const {
  if (!value.is_array() || value.size() != 3)
    FailAt(path, fmt::format("must be an array of 3 numbers, not {}",
                             value.is_array() ? value.dump() : value.type_name()));
  glm::vec3 v;
  // Each component gets the path of the whole array, so an error names the key and not the index.
  for (int i = 0; i < 3; ++i) v[i] = ToFloat(value[static_cast<std::size_t>(i)], path);
  return v;
}

glm::vec3 ContentFields::ToPoint(const nlohmann::json& value, const std::string& path) const {
  const glm::vec3 point = ToVec3(value, path);
  if (!Within(point, kMaxCoordinate))
    FailAt(path, fmt::format("{} lies beyond the {} units a coordinate may reach", Show(point),
                             kMaxCoordinate));
  return point;
}

std::string ContentFields::String(std::string_view key) const {
  return ToString(Required(key), PathOf(key));
}

int ContentFields::Int(std::string_view key) const {
  return ToInt(Required(key), PathOf(key));
}

std::optional<int> ContentFields::OptionalInt(std::string_view key) const {
  // Only an absent key gives no value; one that is present but wrong still fails, as in the other
  // optional readers.
  if (!Has(key)) return std::nullopt;
  return Int(key);
}

float ContentFields::Float(std::string_view key) const {
  return ToFloat(Required(key), PathOf(key));
}

std::optional<float> ContentFields::OptionalFloat(std::string_view key) const {
  if (!Has(key)) return std::nullopt;
  return Float(key);
}

glm::vec3 ContentFields::Vec3(std::string_view key) const {
  return ToVec3(Required(key), PathOf(key));
}

std::optional<glm::vec3> ContentFields::OptionalVec3(std::string_view key) const {
  if (!Has(key)) return std::nullopt;
  return Vec3(key);
}

glm::vec3 ContentFields::Point(std::string_view key) const {
  return ToPoint(Required(key), PathOf(key));
}

std::optional<glm::vec3> ContentFields::OptionalPoint(std::string_view key) const {
  if (!Has(key)) return std::nullopt;
  return Point(key);
}

std::optional<glm::vec3> ContentFields::OptionalAngles(std::string_view key) const {
  if (!Has(key)) return std::nullopt;
  const glm::vec3 angles = Vec3(key);
  if (!Within(angles, kMaxAngle))
    Fail(key, fmt::format("angles run from -{0} to {0} degrees, not {1}", kMaxAngle, Show(angles)));
  return angles;
}

glm::vec3 ContentFields::Size(std::string_view key) const {
  const glm::vec3 size = Vec3(key);
  // Zero and negative sides get a message of their own; a positive side that is merely too small
  // or too large falls to the range check below.
  if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f))
    Fail(key, fmt::format("every side must be above zero, not {}", Show(size)));
  for (int i = 0; i < 3; ++i)
    if (size[i] < kMinSize || size[i] > kMaxSize)
      Fail(key, fmt::format("every side must be from {} to {} units, not {}", kMinSize, kMaxSize,
                            Show(size)));
  return size;
}

std::optional<hr::Color> ContentFields::OptionalColor(std::string_view key) const {
  const nlohmann::json* value = Find(key);
  if (!value) return std::nullopt;
  const std::string path = PathOf(key);
  if (!value->is_array() || (value->size() != 3 && value->size() != 4))
    FailAt(path, fmt::format("must be [r, g, b] or [r, g, b, a], not {}", value->dump()));
  // Starting from white means that an [r, g, b] entry overwrites three channels and keeps white's
  // alpha.
  hr::Color color = hr::colors::kWhite;
  for (std::size_t i = 0; i < value->size(); ++i) {
    const float channel = ToFloat((*value)[i], path);
    if (channel < 0.0f || channel > 1.0f)
      FailAt(path, fmt::format("channels run from 0 to 1, not {}", (*value)[i].dump()));
    color[static_cast<int>(i)] = channel;
  }
  return color;
}

const nlohmann::json& ContentFields::Array(std::string_view key) const {
  const nlohmann::json& value = Required(key);
  if (!value.is_array()) Fail(key, fmt::format("must be an array, not {}", value.type_name()));
  return value;
}

const nlohmann::json& ContentFields::OptionalArray(std::string_view key) const {
  // The empty array is a static object, so the returned reference stays valid and callers can loop
  // without testing for the key.
  return Has(key) ? Array(key) : EmptyArray();
}

ContentFields ContentFields::Element(std::string_view key, std::size_t index) const {
  // The index must be below the array's size, which is 0 for an absent key: past the end, at()
  // throws nlohmann's out_of_range and not a ContentError. Element 2 of "parts" gets the path
  // "parts[2]", and the constructor refuses it if it is not an object.
  return ContentFields(OptionalArray(key).at(index), file_, PathOf(key, index));
}
