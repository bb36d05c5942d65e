// SPDX-License-Identifier: MIT
#include "platform/engine/Application.h"

namespace hr {
namespace {

// Holds one frame rate request for the whole process, unchecked, -1 until set.
int requestedFrameRate = -1;

}  // namespace

int Application::targetFrameRate() {
  return requestedFrameRate;
}
void Application::setTargetFrameRate(int fps) {
  requestedFrameRate = fps;
}

}  // namespace hr
