// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sdk/AdEvent.h"
#include "platform/sdk/AdFormat.h"
#include "platform/sdk/AdNotification.h"
#include "platform/sdk/AdRequest.h"

namespace hr {

// One advertisement of the simulated network, made by the game from an ad unit id and held by
// shared pointer, as the SDK's own objects are. The game calls it on the main thread; its
// notifications arrive on the SDK's thread. Without an ad network in the engine nothing ever
// answers, as on a phone without a connection.
class Ad : public std::enable_shared_from_this<Ad> {
 public:
  enum class State { New, Loading, Loaded, FailedToLoad, Showing, Shown, Destroyed };

  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;
  virtual ~Ad() = default;

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  // Unique in the process, in order of making, so that a trace can tell ads apart.
  std::uint64_t serial() const { return serial_; }
  // Numbering starts again at 1 with every network (a new session), so that a session's
  // serials do not depend on what ran before it in the process.
  static void RestartSerials();
  // Any thread.
  State state() const;
  bool IsLoaded() const { return state() == State::Loaded; }

  // Main thread.
  void Load(const AdRequest& request);
  // Main thread: withdraws the answers still on their way and takes down what it shows.
  void Destroy();

  AdEvent onLoaded;
  AdEvent onFailedToLoad;

  // The event of a kind, or nullptr where this format has none.
  virtual AdEvent* EventFor(AdNotification kind);
  // SDK thread: updates the state as the notification implies, then raises it.
  void Raise(AdNotification kind, AdEventArgs args);

 protected:
  Ad(AdFormat format, std::string unitId);
  friend class AdNetwork;
  // Main thread, for the network.
  void SetState(State state);

 private:
  const AdFormat format_;
  const std::string unitId_;
  const std::uint64_t serial_;
  mutable std::mutex mutex_;
  State state_ = State::New;
};

}  // namespace hr
