// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace hr {

// The three ad unit ids are the deployer's, not the game's: they are read from a small JSON
// file, resources/Config/ads.json, or from the file that HUSHRUN_ADS_CONFIG names.
//   {"rewarded": "...", "interstitial": "...", "banner": "...",
//    "frequencyCap": {"afterLastAdSeconds": 60, "firstPlaySeconds": 180}}
// The committed file holds placeholders that only the simulated network accepts. The frequency
// cap is the interstitial unit's setting on the network's side (optional, and each of its
// fields too: a missing one keeps its default).
class AdUnitConfig final {
 public:
  static constexpr const char* kPathVariable = "HUSHRUN_ADS_CONFIG";
  static constexpr const char* kResourcePath = "Config/ads.json";

  struct Ids {
    std::string rewarded;
    std::string interstitial;
    std::string banner;
  };
  // How often the network fills the interstitial unit.
  struct FrequencyCap {
    static constexpr double kMaxSeconds = 86400.0;
    // No interstitial fills this long after a full-screen ad (of either kind) closed.
    double afterLastAdSeconds = 60.0;
    // Nor during this much play of a fresh install.
    double firstPlaySeconds = 180.0;
  };
  // All three ids, or none and the reason.
  struct Loaded {
    Ids ids;
    FrequencyCap cap;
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
