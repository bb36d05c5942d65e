// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace hr {

// Builds GL programs from source strings in the current context.
class GlShader final {
 public:
  GlShader() = delete;

  // The linked program, or 0 with `error` naming the program and quoting the driver's log.
  static unsigned Link(const char* vertexSource, const char* fragmentSource, const char* name,
                       std::string& error);
};

}  // namespace hr
