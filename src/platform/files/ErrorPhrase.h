// SPDX-License-Identifier: MIT
#pragma once

#include <cctype>
#include <cstring>
#include <string>

namespace hr {

// An errno as a phrase inside a sentence: "no space left on device".
inline std::string ErrorPhrase(int error) {
  std::string text = std::strerror(error);
  if (!text.empty()) text.front() = static_cast<char>(std::tolower(text.front()));
  return text;
}

}  // namespace hr
