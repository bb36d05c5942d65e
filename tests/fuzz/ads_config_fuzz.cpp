// SPDX-License-Identifier: MIT
// The ads config (resources/Config/ads.json, or the file HUSHRUN_ADS_CONFIG names), as a
// deployer, a damaged disk or a hostile environment may hand it over: read from a file as the
// game reads it, it gives all three ad unit ids or none of them with a reason that names the
// file, and the ids it gives are exactly those an independent reading of the document finds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdk/AdUnitConfig.h"

namespace {

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "ads_config_fuzz: %s\n", what);
  std::abort();
}

const std::filesystem::path& ConfigFile() {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("ads_config_fuzz-" + std::to_string(::getpid()));
  return file;
}

// The id under `key` when the document is an object holding a non-empty string there.
std::string IdIn(const nlohmann::json& document, const char* key) {
  if (!document.is_object()) return {};
  const auto it = document.find(key);
  return it != document.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(ConfigFile(), std::ios::binary | std::ios::trunc) << text;
  const hr::AdUnitConfig::Loaded loaded = hr::AdUnitConfig::LoadFile(ConfigFile());

  const bool empty =
      loaded.ids.rewarded.empty() && loaded.ids.interstitial.empty() && loaded.ids.banner.empty();
  if (!loaded.ok()) {
    Check(empty, "a refused file gave some of its ids");
    Check(loaded.error.rfind(ConfigFile().string() + ": ", 0) == 0,
          "the reason does not name the file");
    return 0;
  }
  Check(!loaded.ids.rewarded.empty() && !loaded.ids.interstitial.empty() &&
            !loaded.ids.banner.empty(),
        "an accepted file lacks an id");
  Check(size <= 64 * 1024, "a file over the limit was accepted");
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  Check(!document.is_discarded(), "a file that is no JSON was accepted");
  Check(IdIn(document, "rewarded") == loaded.ids.rewarded &&
            IdIn(document, "interstitial") == loaded.ids.interstitial &&
            IdIn(document, "banner") == loaded.ids.banner,
        "the ids differ from the document's");
  return 0;
}
