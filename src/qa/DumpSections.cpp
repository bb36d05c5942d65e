// SPDX-License-Identifier: MIT
#include "qa/DumpSections.h"

#include <array>

std::span<const DumpSection> DumpSections() {
  using namespace qa::dump;
  static constexpr std::array kSections{
      DumpSection{"level", &Level},       DumpSection{"runner", &Runner},
      DumpSection{"rival", &Rival},       DumpSection{"camera", &Camera},
      DumpSection{"prefs", &Prefs},       DumpSection{"ui", &Ui},
      DumpSection{"ads", &Ads},           DumpSection{"haptics", &Haptics},
      DumpSection{"notch", &Notch},       DumpSection{"audio", &Audio},
      DumpSection{"cutscene", &CutScene},
  };
  return kSections;
}
