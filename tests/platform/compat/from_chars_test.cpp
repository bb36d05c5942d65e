// SPDX-License-Identifier: MIT
// The web build reads floating-point text through compat's fallback; here, where the standard
// library has its own, the two must agree on every kind of text the game may meet.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "platform/compat/FromChars.h"

namespace hr::compat {
namespace {

class FromCharsFallbackTest : public ::testing::TestWithParam<std::string_view> {};

template <class T>
void ExpectSameAsStd(std::string_view text) {
  T mine = T(-7);
  T theirs = T(-7);
  const auto a = fallback::from_chars(text.data(), text.data() + text.size(), mine);
  const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
  EXPECT_EQ(a.ec, b.ec) << text;
  EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << text;
  if (std::isnan(theirs))
    EXPECT_TRUE(std::isnan(mine)) << text;
  else
    EXPECT_EQ(mine, theirs) << text;  // the same bits: both round correctly
}

TEST_P(FromCharsFallbackTest, ReadsTheTextAsTheStandardLibraryDoes) {
  ExpectSameAsStd<double>(GetParam());
  ExpectSameAsStd<float>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Texts, FromCharsFallbackTest,
                         ::testing::Values("0", "-0", "1.5", "0.1", "2.0000001", "1e3", "1E-3",
                                           "-12.5e+2", ".5", "5.", "123abc", "1e", "1e+", "  1",
                                           "+1", "-", "", "abc", "0x1p3", "inf", "-Infinity", "nan",
                                           "nan(123)", "1e400", "1e-400", "4.9e-324",
                                           "3.4028235e38", "1.17549435e-38",
                                           "0.30000000000000004"));

}  // namespace
}  // namespace hr::compat
