// SPDX-License-Identifier: MIT
#include "platform/engine/Random.h"

#include <cassert>
#include <stdexcept>

namespace hr {
namespace {

// splitmix64 for seeding, xoshiro128** for draws: small, fast and identical everywhere, so
// a seed replays the same run on every machine.
struct Generator {
  // These must not all be zero, or Next would return 0 forever. Seed mixes two different inputs
  // one-to-one, so its two results cannot both be zero.
  std::uint32_t s[4]{};

  void Seed(std::uint64_t seed) {
    for (int i = 0; i < 2; ++i) {
      std::uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      z ^= z >> 31;
      s[2 * i] = static_cast<std::uint32_t>(z);
      s[2 * i + 1] = static_cast<std::uint32_t>(z >> 32);
    }
  }

  static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  std::uint32_t Next() {
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
};

struct RandomState {
  Generator generator;
  std::deque<Random::Scripted> script;
  // Without a call to Seed, each run draws the same sequence.
  RandomState() { generator.Seed(0x4855534852554eull); }
};

RandomState& State() {
  static RandomState state;
  return state;
}

// With an empty script this returns false and leaves out unset. A wrong kind throws before the
// pop, so the entry stays at the front.
template <class T>
bool TakeScripted(T& out) {
  auto& script = State().script;
  if (script.empty()) return false;
  const T* value = std::get_if<T>(&script.front());
  if (!value) throw std::logic_error("scripted random draw has the wrong kind");
  out = *value;
  script.pop_front();
  return true;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
  State().generator.Seed(seed);
}

int Random::Range(int min, int max) {
  int scripted;
  if (TakeScripted(scripted)) return scripted;
  // A scripted answer has already been returned by now, unchecked against the bounds. An empty
  // range does not advance the generator.
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Scales the 32-bit draw to the span by multiplying and keeping the high half: for Range(1, 7)
  // the span is 6, and a draw of 0x80000000 gives 3, hence 4. The span is 64-bit because max - min
  // can overflow an int.
  const std::uint64_t draw = (static_cast<std::uint64_t>(State().generator.Next()) * span) >> 32;
  return static_cast<int>(min + static_cast<std::int64_t>(draw));
}

float Random::value() {
  float scripted;
  if (TakeScripted(scripted)) return scripted;
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
  constexpr float kStep = 1.0f / 16777215.0f;
  return static_cast<float>(State().generator.Next() >> 8) * kStep;
}

float Random::Range(float min, float max) {
  // A scripted float is consumed inside value() and so acts as a fraction: 0.5 in Range(10, 20)
  // gives 15.
  return min + (max - min) * value();
}

void Random::Script(std::initializer_list<Scripted> draws) {
  State().script.insert(State().script.end(), draws.begin(), draws.end());
}

void Random::ClearScript() {
  State().script.clear();
}
std::size_t Random::ScriptedLeft() {
  return State().script.size();
}

}  // namespace hr
