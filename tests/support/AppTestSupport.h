// SPDX-License-Identifier: MIT
#pragma once

#include "support/Files.h"
#include "support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace app_test {

// The small, complete resources folder the app tests load.
inline std::filesystem::path FixtureResources() {
  return std::filesystem::path(HR_SOURCE_DIR) / "tests" / "fixtures" / "app" / "resources";
}

using TempDir = hr::test::TempDir;

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string ReadFile(const std::filesystem::path& file) {
  return hr::test::ReadAll(file);
}

// A copy of the fixture resources in a temp folder, for tests that break one file of it.
class ResourcesCopy final {
 public:
  ResourcesCopy() {
    std::filesystem::copy(FixtureResources(), root(), std::filesystem::copy_options::recursive);
  }
  std::filesystem::path root() const { return dir_.path() / "resources"; }
  std::filesystem::path section(const std::string& name) const {
    return root() / "Sections" / (name + ".json");
  }
  std::filesystem::path levelTable() const { return root() / "Levels" / "LevelsConfig.json"; }

 private:
  TempDir dir_;
};

}  // namespace app_test
