// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace hr {

// Builds GL programs from source strings in the current context. The sources carry no version
// line: each starts with the dialect's preamble (see GlApi.h), so that one source serves the
// desktop's GLSL 3.30 and the browser's GLSL ES 3.00.
class GlShader final {
 public:
  GlShader() = delete;

  // The linked program, or 0 with `error` naming the program and quoting the driver's log.
  static unsigned Link(const char* vertexSource, const char* fragmentSource, const char* name,
                       std::string& error);
};

}  // namespace hr
