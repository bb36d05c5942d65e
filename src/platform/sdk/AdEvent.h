// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/sdk/AdEventArgs.h"

namespace hr {

class Ad;

// One notification of an ad, with the handlers attached to it. The game attaches on the main
// thread while the SDK raises on its own, so the list is guarded; handlers are called outside
// the lock, on the raising thread, and must bring their work onto the main thread themselves.
class AdEvent final {
 public:
  using Handler = std::function<void(const std::shared_ptr<Ad>& sender, const AdEventArgs& args)>;

  AdEvent() = default;
  AdEvent(const AdEvent&) = delete;
  AdEvent& operator=(const AdEvent&) = delete;

  void Attach(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::make_shared<Handler>(std::move(handler)));
  }
  void Raise(const std::shared_ptr<Ad>& sender, const AdEventArgs& args) const {
    std::vector<std::shared_ptr<Handler>> handlers;
    {
      std::lock_guard lock(mutex_);
      handlers = handlers_;
    }
    for (const auto& handler : handlers) (*handler)(sender, args);
  }
  std::size_t handlerCount() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace hr
