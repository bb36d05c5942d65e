// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <version>

// std::jthread, its stop tokens and the condition_variable_any wait that a stop token ends,
// where the standard library has them; the web build's C++ library (emscripten 3.1.6) has
// none, so hr::compat::fallback carries a small version of each. The fallback is compiled
// everywhere so that the desktop's tests (and its sanitizers) can check it against std's.
namespace hr::compat::fallback {

struct nostopstate_t {
  explicit nostopstate_t() = default;
};
inline constexpr nostopstate_t nostopstate{};

class stop_token;
class stop_source;
template <class Callback>
class stop_callback;

namespace detail {

// A plain function pointer rather than a virtual call: the node is never deleted through it.
class CallbackNode {
 public:
  using Invoker = void (*)(CallbackNode*) noexcept;
  explicit CallbackNode(Invoker invoke) noexcept : invoke_(invoke) {}
  void Invoke() noexcept { invoke_(this); }

 private:
  friend class StopState;
  Invoker invoke_;
  CallbackNode* prev_ = nullptr;
  CallbackNode* next_ = nullptr;
  bool linked_ = false;
};

// The callbacks run with the state's mutex held, so that a callback destroyed on another
// thread waits for a running one to finish. The stopping thread itself never takes the mutex
// twice: registering after the stop runs the callback at once without it, and a callback that
// destroys itself (or another) unlinks without it, as the stopping thread already holds it.
class StopState {
 public:
  bool Requested() const noexcept { return stopped_.load(std::memory_order_acquire); }
  bool Possible() const noexcept {
    return Requested() || sources_.load(std::memory_order_acquire) > 0;
  }
  void AddSource() noexcept { sources_.fetch_add(1, std::memory_order_relaxed); }
  void RemoveSource() noexcept { sources_.fetch_sub(1, std::memory_order_acq_rel); }

  bool RequestStop() noexcept {
    std::lock_guard lock(mutex_);
    if (stopped_.load(std::memory_order_relaxed)) return false;
    stopped_.store(true, std::memory_order_release);
    invoker_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    while (head_ != nullptr) {
      CallbackNode* node = head_;
      Unlink(node);
      node->Invoke();
    }
    invoker_.store(std::thread::id(), std::memory_order_relaxed);
    return true;
  }

  // False when the stop has already been asked for: the caller then runs the callback.
  bool Add(CallbackNode* node) {
    if (Requested()) return false;
    std::lock_guard lock(mutex_);
    if (Requested()) return false;
    node->next_ = head_;
    if (head_ != nullptr) head_->prev_ = node;
    head_ = node;
    node->linked_ = true;
    return true;
  }

  void Remove(CallbackNode* node) {
    if (invoker_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
      Unlink(node);
      return;
    }
    std::lock_guard lock(mutex_);
    Unlink(node);
  }

 private:
  void Unlink(CallbackNode* node) noexcept {
    if (!node->linked_) return;
    if (node->prev_ != nullptr) node->prev_->next_ = node->next_;
    if (node->next_ != nullptr) node->next_->prev_ = node->prev_;
    if (head_ == node) head_ = node->next_;
    node->prev_ = node->next_ = nullptr;
    node->linked_ = false;
  }

  std::atomic<bool> stopped_{false};
  std::atomic<long> sources_{0};
  std::atomic<std::thread::id> invoker_{};
  std::mutex mutex_;
  CallbackNode* head_ = nullptr;
};

}  // namespace detail

class stop_token {
 public:
  stop_token() noexcept = default;

  [[nodiscard]] bool stop_requested() const noexcept { return state_ && state_->Requested(); }
  [[nodiscard]] bool stop_possible() const noexcept { return state_ && state_->Possible(); }
  void swap(stop_token& other) noexcept { state_.swap(other.state_); }

  friend bool operator==(const stop_token& a, const stop_token& b) noexcept {
    return a.state_ == b.state_;
  }

 private:
  friend class stop_source;
  template <class Callback>
  friend class stop_callback;
  explicit stop_token(std::shared_ptr<detail::StopState> state) noexcept
      : state_(std::move(state)) {}

  std::shared_ptr<detail::StopState> state_;
};

class stop_source {
 public:
  stop_source() : state_(std::make_shared<detail::StopState>()) { state_->AddSource(); }
  explicit stop_source(nostopstate_t) noexcept {}
  stop_source(const stop_source& other) noexcept : state_(other.state_) {
    if (state_) state_->AddSource();
  }
  stop_source(stop_source&& other) noexcept = default;
  stop_source& operator=(const stop_source& other) noexcept {
    if (state_ != other.state_) stop_source(other).swap(*this);
    return *this;
  }
  stop_source& operator=(stop_source&& other) noexcept {
    stop_source(std::move(other)).swap(*this);
    return *this;
  }
  ~stop_source() {
    if (state_) state_->RemoveSource();
  }

  bool request_stop() noexcept { return state_ && state_->RequestStop(); }
  [[nodiscard]] stop_token get_token() const noexcept { return stop_token(state_); }
  [[nodiscard]] bool stop_requested() const noexcept { return state_ && state_->Requested(); }
  [[nodiscard]] bool stop_possible() const noexcept { return static_cast<bool>(state_); }
  void swap(stop_source& other) noexcept { state_.swap(other.state_); }

  friend bool operator==(const stop_source& a, const stop_source& b) noexcept {
    return a.state_ == b.state_;
  }

 private:
  std::shared_ptr<detail::StopState> state_;
};

template <class Callback>
class [[nodiscard]] stop_callback final : private detail::CallbackNode {
 public:
  using callback_type = Callback;

  template <class C>
  requires std::is_constructible_v<Callback, C>
  explicit stop_callback(const stop_token& token, C&& callback)
      : CallbackNode(&stop_callback::Run), callback_(std::forward<C>(callback)) {
    if (!token.state_) return;
    if (token.state_->Add(this)) {
      state_ = token.state_;
    } else if (token.state_->Requested()) {
      std::move(callback_)();
    }
  }
  ~stop_callback() {
    if (state_) state_->Remove(this);
  }
  stop_callback(const stop_callback&) = delete;
  stop_callback& operator=(const stop_callback&) = delete;

 private:
  static void Run(CallbackNode* node) noexcept {
    std::move(static_cast<stop_callback*>(node)->callback_)();
  }

  Callback callback_;
  std::shared_ptr<detail::StopState> state_;
};

template <class Callback>
stop_callback(stop_token, Callback) -> stop_callback<Callback>;

// Joins on destruction after asking the thread to stop; the callable gets the stop token
// first when it can take one.
class jthread {
 public:
  using id = std::thread::id;

  jthread() noexcept : source_(nostopstate) {}
  template <class F, class... Args>
  requires(!std::is_same_v<std::remove_cvref_t<F>, jthread>) explicit jthread(F&& f, Args&&... args)
      : thread_(Start(source_, std::forward<F>(f), std::forward<Args>(args)...)) {}
  jthread(jthread&&) noexcept = default;
  jthread& operator=(jthread&& other) noexcept {
    if (this != &other) {
      Stop();
      thread_ = std::move(other.thread_);
      source_ = std::move(other.source_);
    }
    return *this;
  }
  jthread(const jthread&) = delete;
  jthread& operator=(const jthread&) = delete;
  ~jthread() { Stop(); }

  [[nodiscard]] bool joinable() const noexcept { return thread_.joinable(); }
  void join() { thread_.join(); }
  void detach() { thread_.detach(); }
  [[nodiscard]] id get_id() const noexcept { return thread_.get_id(); }
  [[nodiscard]] stop_source get_stop_source() noexcept { return source_; }
  [[nodiscard]] stop_token get_stop_token() const noexcept { return source_.get_token(); }
  bool request_stop() noexcept { return source_.request_stop(); }
  void swap(jthread& other) noexcept {
    thread_.swap(other.thread_);
    source_.swap(other.source_);
  }
  [[nodiscard]] static unsigned hardware_concurrency() noexcept {
    return std::thread::hardware_concurrency();
  }

 private:
  template <class F, class... Args>
  static std::thread Start(const stop_source& source, F&& f, Args&&... args) {
    if constexpr (std::is_invocable_v<std::decay_t<F>, stop_token, std::decay_t<Args>...>) {
      return std::thread(std::forward<F>(f), source.get_token(), std::forward<Args>(args)...);
    } else {
      return std::thread(std::forward<F>(f), std::forward<Args>(args)...);
    }
  }
  void Stop() {
    if (thread_.joinable()) {
      source_.request_stop();
      thread_.join();
    }
  }

  // The source is made first: the thread may read its token as soon as it starts.
  stop_source source_;
  std::thread thread_;
};

// std::condition_variable_any with the waits that a stop request ends. The stop check and the
// notification both run under the inner mutex, so a stop that lands between the check and the
// sleep still wakes the waiter.
class condition_variable_any {
 public:
  void notify_one() noexcept {
    std::lock_guard lock(mutex_);
    cv_.notify_one();
  }
  void notify_all() noexcept {
    std::lock_guard lock(mutex_);
    cv_.notify_all();
  }

  template <class Lock>
  void wait(Lock& lock) {
    std::unique_lock inner(mutex_);
    Relock relock(lock);
    // Moved into a lock destroyed before `relock`: the caller's lock is taken back only once
    // the inner one is free, or a notifier holding the caller's lock would deadlock with us.
    std::unique_lock waiting(std::move(inner));
    cv_.wait(waiting);
  }
  template <class Lock, class Predicate>
  void wait(Lock& lock, Predicate pred) {
    while (!pred()) wait(lock);
  }
  template <class Lock, class Predicate>
  bool wait(Lock& lock, stop_token stop, Predicate pred) {
    if (stop.stop_requested()) return pred();
    stop_callback wake(stop, [this] { notify_all(); });
    while (!stop.stop_requested()) {
      if (pred()) return true;
      std::unique_lock inner(mutex_);
      if (stop.stop_requested()) break;
      Relock relock(lock);
      std::unique_lock waiting(std::move(inner));
      cv_.wait(waiting);
    }
    return pred();
  }

 private:
  template <class Lock>
  class Relock {
   public:
    explicit Relock(Lock& lock) : lock_(lock) { lock_.unlock(); }
    ~Relock() { lock_.lock(); }
    Relock(const Relock&) = delete;
    Relock& operator=(const Relock&) = delete;

   private:
    Lock& lock_;
  };

  std::mutex mutex_;
  std::condition_variable cv_;
};

}  // namespace hr::compat::fallback

namespace hr::compat {

#if defined(__cpp_lib_jthread)
using std::condition_variable_any;
using std::jthread;
using std::nostopstate;
using std::nostopstate_t;
using std::stop_callback;
using std::stop_source;
using std::stop_token;
#else
using fallback::condition_variable_any;
using fallback::jthread;
using fallback::nostopstate;
using fallback::nostopstate_t;
using fallback::stop_callback;
using fallback::stop_source;
using fallback::stop_token;
#endif

}  // namespace hr::compat
