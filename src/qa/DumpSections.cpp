// SPDX-License-Identifier: MIT
#include "qa/DumpSections.h"

#include <array>

// Lists the state dump's sections, pairing each key with the function that writes it. The order of
// the entries is the order of the dump.
std::span<const DumpSection> DumpSections() {
  using namespace qa::dump;
  // Static, because the returned span only points at the array and must outlive this call.
  static constexpr std::array kSections{
      DumpSection{"level", &Level},
      DumpSection{"runner", &Runner},
      DumpSection{"rival", &Rival},
      DumpSection{"camera", &Camera},
      DumpSection{"prefs", &Prefs},
      DumpSection{"ui", &Ui},
      DumpSection{"result", &Result},
      DumpSection{"chest", &Chest},
      DumpSection{"widgets", &Widgets},
      DumpSection{"ads", &Ads},
      DumpSection{"haptics", &Haptics},
      DumpSection{"notch", &Notch},
      DumpSection{"audio", &Audio},
      DumpSection{"home", &Home},
      DumpSection{"cutscene", &CutScene},
      DumpSection{"settings", &Settings},
      DumpSection{"readability", &Readability},
  };
  return kSections;
}
