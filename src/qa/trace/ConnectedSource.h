// SPDX-License-Identifier: MIT
#pragma once

#include <utility>
#include <vector>

#include "platform/engine/Signal.h"
#include "qa/TraceSource.h"

namespace qa::trace {

// A source that is nothing but its connections to the game's signals.
class ConnectedSource final : public TraceSource {
 public:
  void Hold(hr::Connection connection) { connections_.push_back(std::move(connection)); }

 private:
  std::vector<hr::Connection> connections_;
};

}  // namespace qa::trace
