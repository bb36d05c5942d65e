// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/Color.h"

// Typed reads of one JSON object's fields for the content loaders. Every complaint names the
// file and the entry ("file: Configs[3].Length: ...") and is thrown as a ContentError.
class ContentFields final {
 public:
  // Refuses a value that is not an object. `entry` is the object's path in the document, empty
  // for the document itself.
  ContentFields(const nlohmann::json& object, std::string file, std::string entry);

  // Arrays and objects inside each other that a document may hold; the formats need 4.
  static constexpr int kMaxNesting = 16;
  // A content file is a few kilobytes; one far larger is not one the game should parse.
  static constexpr std::size_t kMaxDocumentBytes = 16u << 20;
  // World units. A piece is some tens of units long: a coordinate or a side beyond these is a
  // typo that would leave the runner nowhere near the next zone. A side below kMinSize is a
  // volume no runner can be found in.
  static constexpr float kMaxCoordinate = 1000.0f;
  static constexpr float kMinSize = 0.001f;
  static constexpr float kMaxSize = 1000.0f;
  static constexpr float kMaxAngle = 360.0f;  // degrees, either way

  // The document of a file; comments are allowed. Refuses a missing file, bad JSON, a key
  // given twice in one object and nesting deeper than kMaxNesting.
  static nlohmann::json ReadDocument(const std::filesystem::path& file);
  // The same for text already read; `shownPath` names the file in messages.
  static nlohmann::json ParseDocument(std::string_view text, const std::string& shownPath);

  // Refuses any key not in the list, so that a misspelt key is not silently ignored.
  void OnlyKeys(std::initializer_list<std::string_view> known) const;
  bool Has(std::string_view key) const;
  // The raw value; refuses a missing key.
  const nlohmann::json& Value(std::string_view key) const { return Required(key); }

  std::string String(std::string_view key) const;
  int Int(std::string_view key) const;
  std::optional<int> OptionalInt(std::string_view key) const;
  float Float(std::string_view key) const;
  std::optional<float> OptionalFloat(std::string_view key) const;
  glm::vec3 Vec3(std::string_view key) const;
  std::optional<glm::vec3> OptionalVec3(std::string_view key) const;
  // A position: every coordinate within kMaxCoordinate of the origin.
  glm::vec3 Point(std::string_view key) const;
  std::optional<glm::vec3> OptionalPoint(std::string_view key) const;
  // Euler angles in degrees, each within kMaxAngle.
  std::optional<glm::vec3> OptionalAngles(std::string_view key) const;
  // A box's sides: each from kMinSize to kMaxSize.
  glm::vec3 Size(std::string_view key) const;
  // [r, g, b] or [r, g, b, a], each 0..1.
  std::optional<hr::Color> OptionalColor(std::string_view key) const;
  // An array, or an empty one when the key is missing.
  const nlohmann::json& Array(std::string_view key) const;
  const nlohmann::json& OptionalArray(std::string_view key) const;

  // The object at key[index], for reading its own fields.
  ContentFields Element(std::string_view key, std::size_t index) const;
  // "entry.key" and "entry.key[index]": how messages name a field.
  std::string PathOf(std::string_view key) const;
  std::string PathOf(std::string_view key, std::size_t index) const;
  const std::string& file() const { return file_; }

  // "[1, 0.5, 0]": a vector as messages show it.
  static std::string Show(glm::vec3 v);

  [[noreturn]] void Fail(std::string_view key, std::string_view message) const;
  [[noreturn]] void FailAt(const std::string& path, std::string_view message) const;

  // Value checks usable on array elements too; `path` names the value.
  glm::vec3 ToVec3(const nlohmann::json& value, const std::string& path) const;
  glm::vec3 ToPoint(const nlohmann::json& value, const std::string& path) const;
  std::string ToString(const nlohmann::json& value, const std::string& path) const;

 private:
  const nlohmann::json& Required(std::string_view key) const;
  const nlohmann::json* Find(std::string_view key) const;
  float ToFloat(const nlohmann::json& value, const std::string& path) const;
  int ToInt(const nlohmann::json& value, const std::string& path) const;

  const nlohmann::json& object_;
  std::string file_;
  std::string entry_;
};
