// SPDX-License-Identifier: MIT
#pragma once

#include <deque>

#include "cutscene/DoThisAt.h"

// One actor's orders, in the order they are carried out. The director consumes them from the
// front, so a script plays once.
struct ActorScript {
  std::deque<DoThisAt> Order;
};
