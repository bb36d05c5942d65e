// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

// A content mistake, already worded for the content author (file and entry named). Thrown
// inside the loaders only and turned into a ContentResult at their boundary.
class ContentError final : public std::runtime_error {
 public:
  explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};
