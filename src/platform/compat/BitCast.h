// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <type_traits>
#include <version>

// std::bit_cast where the standard library has it; the web build's C++ library (emscripten
// 3.1.6) does not, though its clang has the builtin that std's is made of.
namespace hr::compat {

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast between types of different sizes");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                "bit_cast of a type that is not trivially copyable");
  return __builtin_bit_cast(To, from);
}
#endif

}  // namespace hr::compat
