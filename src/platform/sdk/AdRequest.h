// SPDX-License-Identifier: MIT
#pragma once

namespace hr {

// What a load asks for. The game sends the empty default request; targeting is not simulated.
struct AdRequest {};

}  // namespace hr
