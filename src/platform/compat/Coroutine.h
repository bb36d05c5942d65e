// SPDX-License-Identifier: MIT
#pragma once

// The web build's C++ library (emscripten 3.1.6) predates <coroutine>: it has the same types
// in std::experimental, where its clang also looks for coroutine_traits when std has none.
// Both compilers take -std=c++20 coroutines with their header; no -fcoroutines-ts is needed.
#if __has_include(<coroutine>)
#include <coroutine>

namespace hr::compat {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace hr::compat

#else
#include <experimental/coroutine>

// That clang warns at every coroutine of the translation unit that the std::experimental
// lookup is going away; with -Werror the warning would stop the build, and there is no other
// header to move to. Left on for the rest of the unit on purpose, so no push and pop.
#if defined(__clang__)
#if __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
#endif

namespace hr::compat {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hr::compat

#endif
