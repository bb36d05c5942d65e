// SPDX-License-Identifier: MIT
#include "platform/engine/Engine.h"

int main() {
  hr::Engine engine;
  engine.RunFrames(1);
  return 0;
}
