// SPDX-License-Identifier: MIT
#include "platform/sdk/Analytics.h"

namespace hr {
namespace {

// Counts initialisations in one process-wide integer without a lock; being initialised simply
// means the count is above zero.
int gInitializeCalls = 0;

}  // namespace

void Analytics::Initialize() {
  ++gInitializeCalls;
}

bool Analytics::initialized() {
  return gInitializeCalls > 0;
}

int Analytics::initializeCalls() {
  return gInitializeCalls;
}

void Analytics::Reset() {
  gInitializeCalls = 0;
}

}  // namespace hr
