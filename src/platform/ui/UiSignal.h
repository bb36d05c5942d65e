// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"

namespace hr {

// A list of calls that a button or slider runs in order. Listeners added while it runs are
// called from the next invocation on; listeners removed while it runs are not called again,
// not even later in the same invocation. A copy (a cloned button) gets its own list.
template <class... Args>
class UiSignal final {
 public:
  using Listener = std::function<void(Args...)>;

  UiSignal() = default;
  UiSignal(const UiSignal& other) { CopyFrom(other); }
  UiSignal& operator=(const UiSignal& other) {
    if (this != &other) {
      DisconnectAll();
      CopyFrom(other);
    }
    return *this;
  }

  void Connect(Listener listener) { Add(ObjectId{}, std::move(listener)); }
  // A listener that lives as long as `owner`: once the owner is destroyed it is skipped, so
  // that a call into a destroyed component can never happen.
  void Connect(const Object& owner, Listener listener) { Add(owner.id(), std::move(listener)); }
  void DisconnectAll() {
    for (auto& entry : entries_) entry->removed = true;
    entries_.clear();
  }
  std::size_t connectionCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->Live(); }));
  }

  // A listener may destroy the owner of this event; nothing here touches `this` after the
  // first call.
  void Emit(Args... args) {
    const auto entries = entries_;
    for (const auto& entry : entries)
      if (entry->Live()) entry->call(args...);
  }

 private:
  struct Entry {
    Listener call;
    ObjectId owner;
    bool removed = false;
    bool Live() const { return !removed && (owner.IsNull() || Object::Resolve(owner)); }
  };

  void Add(ObjectId owner, Listener listener) {
    std::erase_if(entries_, [](const auto& e) { return !e->Live(); });
    entries_.push_back(std::make_shared<Entry>(Entry{std::move(listener), owner}));
  }
  void CopyFrom(const UiSignal& other) {
    for (const auto& entry : other.entries_)
      if (entry->Live())
        entries_.push_back(std::make_shared<Entry>(Entry{entry->call, entry->owner}));
  }

  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace hr
