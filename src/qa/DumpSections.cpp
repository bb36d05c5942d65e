// SPDX-License-Identifier: MIT
#include "qa/DumpSections.h"

#include <array>

std::span<const DumpSection> DumpSections() {
  using namespace qa::dump;
  static constexpr std::array kSections{
      DumpSection{"level", &Level}, DumpSection{"runner", &Runner},
      DumpSection{"rival", &Rival}, DumpSection{"camera", &Camera},
      DumpSection{"prefs", &Prefs}, DumpSection{"result", &Result},
      DumpSection{"chest", &Chest}, DumpSection{"widgets", &Widgets},
      DumpSection{"ui", &Ui},
  };
  return kSections;
}
