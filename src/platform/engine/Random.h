// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <deque>
#include <variant>

namespace hr {

// The one engine-wide random source. Seedable for reproducible runs; tests may script the
// next draws so that a behaviour that depends on chance can be checked both ways.
class Random final {
 public:
  Random() = delete;

  static void Seed(std::uint64_t seed);
  // Uniform integer in [min, max); gives min when the range is empty.
  static int Range(int min, int max);
  // Uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform float in [0, 1], both ends included.
  static float value();

  // Scripted draws are consumed before the generator: an int answers the next integer
  // draw, a float the next float draw. A draw of the other kind is an error.
  using Scripted = std::variant<int, float>;
  static void Script(std::initializer_list<Scripted> draws);
  static void ClearScript();
  static std::size_t ScriptedLeft();
};

}  // namespace hr
