// SPDX-License-Identifier: MIT
#pragma once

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

// A folder of its own under the system's temp folder, removed with everything in it.
class TempDir final {
 public:
  TempDir() {
    static std::atomic<int> counter = 0;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() /
            ("hushrun-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(ticks) + "-" +
             std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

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
