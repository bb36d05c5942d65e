// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hr {

// A fingerprint of a content folder: every file the resource library can read (.json, .png,
// .svg, .wav), by its path inside the folder and its bytes. Two folders with the same
// fingerprint play the same; a changed, added, removed or damaged file changes it. Not a
// defence against tampering, only against playing a recording on other content.
class ContentHash final {
 public:
  struct Result {
    std::optional<std::uint64_t> hash;
    std::string error;  // set when the folder could not be read
  };

  ContentHash() = delete;

  static Result Of(const std::filesystem::path& root);
  // 16 lower-case hex digits, and back; nothing for anything else.
  static std::string ToText(std::uint64_t hash);
  static std::optional<std::uint64_t> FromText(std::string_view text);

  // FNV-1a, 64 bits: `bytes` folded into `hash`.
  static constexpr std::uint64_t kSeed = 14695981039346656037ull;
  static std::uint64_t Fold(std::uint64_t hash, std::string_view bytes);
};

}  // namespace hr
