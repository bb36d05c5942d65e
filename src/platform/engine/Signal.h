// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace hr {

namespace detail {
// What a connection needs of its signal: the signal's type is erased so that one Connection
// type serves every signature.
class SignalSlots {
 public:
  virtual ~SignalSlots() = default;
  virtual void Disconnect(std::uint64_t id) = 0;
};
}  // namespace detail

// A listener's hold on a signal: the listener hears the signal for as long as the connection
// lives (or until Disconnect). Outliving the signal is fine; it then holds nothing.
class Connection final {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::SignalSlots> slots, std::uint64_t id)
      : slots_(std::move(slots)), id_(id) {}
  ~Connection() { Disconnect(); }
  Connection(Connection&& other) noexcept
      : slots_(std::move(other.slots_)), id_(std::exchange(other.id_, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      slots_ = std::move(other.slots_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Disconnect() {
    if (auto slots = slots_.lock(); slots && id_ != 0) slots->Disconnect(id_);
    slots_.reset();
    id_ = 0;
  }
  bool connected() const { return id_ != 0 && !slots_.expired(); }

 private:
  std::weak_ptr<detail::SignalSlots> slots_;
  std::uint64_t id_ = 0;
};

// A typed broadcast with any number of listeners, each held by a scoped Connection.
// Listeners hear emissions in the order they connected. Emitting is safe against listeners
// that connect or disconnect during it: one connected during an emission first hears the
// next one; one disconnected during it is not called again, not even later in the same one.
template <typename... Args>
class Signal final {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() : slots_(std::make_shared<Slots>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Connection Connect(Slot slot) {
    const std::uint64_t id = ++slots_->lastId;
    slots_->entries.push_back({id, std::make_shared<Slot>(std::move(slot))});
    return Connection(slots_, id);
  }

  void Emit(Args... args) const {
    // Held so that a listener that drops the last connection mid-emission does not free the
    // list under the loop; a signal destroyed mid-emission keeps it alive the same way.
    const std::shared_ptr<Slots> slots = slots_;
    const std::size_t count = slots->entries.size();
    ++slots->emitting;
    for (std::size_t i = 0; i < count && i < slots->entries.size(); ++i) {
      const std::shared_ptr<Slot> slot = slots->entries[i].slot;
      if (slot && *slot) (*slot)(args...);
    }
    if (--slots->emitting == 0) slots->Compact();
  }

  bool empty() const {
    for (const auto& entry : slots_->entries)
      if (entry.slot) return false;
    return true;
  }

 private:
  struct Slots final : detail::SignalSlots {
    struct Entry {
      std::uint64_t id;
      std::shared_ptr<Slot> slot;  // null once disconnected
    };
    std::vector<Entry> entries;
    std::uint64_t lastId = 0;
    int emitting = 0;

    void Disconnect(std::uint64_t id) override {
      for (auto& entry : entries)
        if (entry.id == id) entry.slot.reset();
      if (emitting == 0) Compact();
    }
    void Compact() {
      std::erase_if(entries, [](const Entry& entry) { return !entry.slot; });
    }
  };

  std::shared_ptr<Slots> slots_;
};

// The connections of a component that the engine may copy: a copy holds none of them, since it
// connects for itself once it wakes, and one emission must not reach the same listener twice.
class Listening final {
 public:
  Listening() = default;
  Listening(const Listening&) {}
  Listening& operator=(const Listening&) { return *this; }

  void Hold(Connection connection) { connections_.push_back(std::move(connection)); }
  void DisconnectAll() { connections_.clear(); }

 private:
  std::vector<Connection> connections_;
};

}  // namespace hr
