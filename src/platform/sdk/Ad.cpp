// SPDX-License-Identifier: MIT
#include "platform/sdk/Ad.h"

#include <atomic>
#include <thread>

#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkThread.h"

namespace hr {
namespace {

// Numbers ads, guards their state with a mutex and links them to the ad network. Load and Destroy
// pass the network a shared pointer to the ad, so the ad must already be owned by a shared_ptr.
// Raise carries answers back: it updates the state, stamps the calling thread and raises the
// matching event.
std::atomic<std::uint64_t> gNextSerial{1};

}  // namespace

Ad::Ad(AdFormat format, std::string unitId)
    : format_(format), unitId_(std::move(unitId)), serial_(gNextSerial++) {}

void Ad::RestartSerials() {
  gNextSerial = 1;
}

Ad::State Ad::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void Ad::SetState(State state) {
  std::lock_guard lock(mutex_);
  state_ = state;
}

void Ad::Load(const AdRequest&) {
  if (AdNetwork* network = AdNetwork::Find()) network->Load(shared_from_this());
}

void Ad::Destroy() {
  if (AdNetwork* network = AdNetwork::Find()) {
    network->Destroy(shared_from_this());
    return;
  }
  // With no network to take the ad down, the state is set here directly.
  SetState(State::Destroyed);
}

AdEvent* Ad::EventFor(AdNotification kind) {
  switch (kind) {
    case AdNotification::Loaded:
      return &onLoaded;
    case AdNotification::FailedToLoad:
      return &onFailedToLoad;
    default:
      return nullptr;
  }
}

void Ad::Raise(AdNotification kind, AdEventArgs args) {
  {
    // A repeated or late answer never undoes a show or a destruction.
    std::lock_guard lock(mutex_);
    if (state_ == State::Loading && kind == AdNotification::Loaded) state_ = State::Loaded;
    if (state_ == State::Loading && kind == AdNotification::FailedToLoad)
      state_ = State::FailedToLoad;
  }
  args.raisedOn = std::this_thread::get_id();
  args.raisedOnSdkThread = SdkThread::OnSdkThread();
  // Raised after the lock is released, so that listeners can call state().
  if (AdEvent* event = EventFor(kind)) event->Raise(shared_from_this(), args);
}

}  // namespace hr
