// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/compat/Coroutine.h"

namespace hr {

// A timed routine: a coroutine that waits frames or scaled seconds. Owned by a component
// through the scheduler; it stops when the component is destroyed or its object deactivated.
class Routine final {
 public:
  enum class Wait { None, Frame, Seconds };

  struct promise_type {
    Wait wait = Wait::None;
    double wakeTime = 0.0;       // scaled seconds, for Wait::Seconds
    std::int64_t wakeFrame = 0;  // for Wait::Frame: resume on a later frame
    double virtualTime = 0.0;    // when the last wait was due, so overshoot carries on
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(compat::coroutine_handle<promise_type>::from_promise(*this));
    }
    compat::suspend_always initial_suspend() noexcept { return {}; }
    compat::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = compat::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Release(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  promise_type& promise() const { return handle_.promise(); }
  void Resume() { handle_.resume(); }

 private:
  void Release() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// co_await NextFrame{}: resume on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitSeconds{s}: resume once s scaled seconds have passed since the last wait
// was due (a routine's chain of waits does not drift with the frame rate).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace hr
