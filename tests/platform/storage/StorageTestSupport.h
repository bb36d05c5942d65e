// SPDX-License-Identifier: MIT
#pragma once

#include "support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/storage/PrefsStore.h"

namespace hr::test {

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// "key=int 5" or "key=float 0x3f000000": floats by their bits, so that a -0 or a NaN that
// came back changed shows up in a comparison.
inline std::vector<std::string> Describe(const std::vector<PrefsStore::Entry>& entries) {
  std::vector<std::string> lines;
  for (const auto& entry : entries) {
    if (const auto* i = std::get_if<std::int32_t>(&entry.value)) {
      lines.push_back(entry.key + "=int " + std::to_string(*i));
      continue;
    }
    char bits[16];
    std::snprintf(bits, sizeof bits, "0x%08x",
                  std::bit_cast<std::uint32_t>(std::get<float>(entry.value)));
    lines.push_back(entry.key + "=float " + bits);
  }
  return lines;
}

}  // namespace hr::test
