// SPDX-License-Identifier: MIT
#pragma once

namespace hr {

// What draws for the current GL context.
class GlDriver final {
 public:
  GlDriver() = delete;

  // Mesa's llvmpipe and softpipe and the like: pixels shaded on the CPU, where multisampling
  // and shadow maps cost more than the rest of a frame.
  static bool Software();
};

}  // namespace hr
