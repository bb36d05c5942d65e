// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace hr {

// The three ad unit ids are the deployer's, not the game's: they are read from a small JSON
// file, resources/Config/ads.json, or from the file that HUSHRUN_ADS_CONFIG names.
//   {"rewarded": "...", "interstitial": "...", "banner": "..."}
// The committed file holds placeholders that only the simulated network accepts.
class AdUnitConfig final {
 public:
  static constexpr const char* kPathVariable = "HUSHRUN_ADS_CONFIG";
  static constexpr const char* kResourcePath = "Config/ads.json";

  struct Ids {
    std::string rewarded;
    std::string interstitial;
    std::string banner;
  };
  // All three ids, or none and the reason.
  struct Loaded {
    Ids ids;
    std::string error;
    bool ok() const { return error.empty(); }
  };

  AdUnitConfig() = delete;

  // The file named by the environment, else the one under the resources root.
  static std::filesystem::path Path();
  static Loaded Load();
  static Loaded LoadFile(const std::filesystem::path& path);
};

}  // namespace hr
