// SPDX-License-Identifier: MIT
#pragma once

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>
#include <version>

// std::from_chars for float and double where the standard library has it; the web build's C++
// library (emscripten 3.1.6) has only the integer ones, so hr::compat::fallback reads floating
// point text the same way through strtod in the "C" locale. The fallback is compiled everywhere
// so that the desktop's tests can check it against std's.
namespace hr::compat::fallback {

namespace detail {

inline bool IsDigit(char c, bool hex) {
  if (c >= '0' && c <= '9') return true;
  return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

inline char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Length of `word` (lower case) at p, ignoring case, or 0.
inline std::size_t Match(const char* p, const char* last, const char* word) {
  std::size_t n = 0;
  for (; word[n] != '\0'; ++n) {
    if (p + n == last || Lower(p[n]) != word[n]) return 0;
  }
  return n;
}

// "inf", "infinity", "nan" and "nan(n-char-sequence)", as strtod takes them; 0 if none.
inline std::size_t SpecialLength(const char* p, const char* last, bool& nan) {
  nan = false;
  if (Match(p, last, "infinity") != 0) return 8;
  if (Match(p, last, "inf") != 0) return 3;
  if (Match(p, last, "nan") == 0) return 0;
  nan = true;
  const char* q = p + 3;
  if (q == last || *q != '(') return 3;
  for (++q; q != last; ++q) {
    const char c = *q;
    if (c == ')') return static_cast<std::size_t>(q + 1 - p);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !IsDigit(c, false) && c != '_') break;
  }
  return 3;
}

// strtod follows LC_NUMERIC; the game's numbers never do.
inline locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

inline float Strto(const char* text, char** end, float) {
  return strtof_l(text, end, CLocale());
}
inline double Strto(const char* text, char** end, double) {
  return strtod_l(text, end, CLocale());
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value,
                                 std::chars_format fmt) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;

  bool nan = false;
  if (const std::size_t n = SpecialLength(p, last, nan); n != 0) {
    const T magnitude =
        nan ? std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::infinity();
    value = negative ? -magnitude : magnitude;
    return {p + n, std::errc()};
  }

  // The subject is delimited here rather than by strtod, which would also take what
  // from_chars refuses: leading spaces, a '+', a "0x" prefix, an exponent in fixed format.
  const bool hex = fmt == std::chars_format::hex;
  const char* mantissa = p;
  bool digits = false;
  for (; p != last && IsDigit(*p, hex); ++p) digits = true;
  if (p != last && *p == '.') {
    for (++p; p != last && IsDigit(*p, hex); ++p) digits = true;
  }
  if (!digits) return {first, std::errc::invalid_argument};

  const char* end = p;
  const bool scientific = (fmt & std::chars_format::scientific) == std::chars_format::scientific;
  const bool fixed = (fmt & std::chars_format::fixed) == std::chars_format::fixed;
  if (hex || scientific) {
    if (p != last && Lower(*p) == (hex ? 'p' : 'e')) {
      const char* q = p + 1;
      if (q != last && (*q == '+' || *q == '-')) ++q;
      if (q != last && IsDigit(*q, false)) {
        while (q != last && IsDigit(*q, false)) ++q;
        end = q;
      }
    }
    if (!hex && !fixed && end == p) return {first, std::errc::invalid_argument};
  }

  std::string text;
  text.reserve(static_cast<std::size_t>(end - mantissa) + 3);
  if (negative) text += '-';
  if (hex) text += "0x";
  text.append(mantissa, end);

  const int savedErrno = errno;
  errno = 0;
  char* stop = nullptr;
  const T parsed = Strto(text.c_str(), &stop, T{});
  const bool range = errno == ERANGE;
  errno = savedErrno;
  // Too large, or so small that nothing but zero is left of it. A subnormal result keeps its
  // value, as std's does, though strtod reports ERANGE for it too.
  if (range && (std::isinf(parsed) || parsed == T{})) {
    return {end, std::errc::result_out_of_range};
  }
  value = parsed;
  return {end, std::errc()};
}

}  // namespace detail

inline std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                         std::chars_format fmt = std::chars_format::general) {
  return detail::FromChars(first, last, value, fmt);
}
inline std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                         std::chars_format fmt = std::chars_format::general) {
  return detail::FromChars(first, last, value, fmt);
}

}  // namespace hr::compat::fallback

namespace hr::compat {

using std::chars_format;
using std::from_chars_result;
// The integer overloads are std's on every library.
using std::from_chars;

#if !defined(__cpp_lib_to_chars)
using fallback::from_chars;
#endif

}  // namespace hr::compat
