// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The full-screen show under way, or the last one. Real networks repeat notifications,
// deliver them out of order or late for an ad that has been replaced; this decides which of
// them still count, so that a show mutes the game at most once, is closed once, and pays at
// most once, and only for the ad that was shown. Ads are told apart by serial.
class AdShowGuard final {
 public:
  enum class Phase { None, Showing, Closed, Failed };

  AdShowGuard() = default;

  // A show of this ad begins; whatever came before no longer counts.
  void Begin(std::uint64_t ad) { *this = AdShowGuard{ad, Phase::Showing}; }

  Phase phase() const { return phase_; }
  std::uint64_t ad() const { return ad_; }
  bool showing() const { return phase_ == Phase::Showing; }
  // The show muted the game (its opening counted).
  bool opened() const { return opened_; }
  bool earned() const { return earned_; }

  // Each is true the one time the notification counts.
  bool Open(std::uint64_t sender) { return Once(sender == ad_ && showing(), opened_); }
  // A reward still counts when it arrives after the closing of its own show.
  bool Earn(std::uint64_t sender) {
    return Once(sender == ad_ && (showing() || phase_ == Phase::Closed), earned_);
  }
  bool Close(std::uint64_t sender) { return End(sender, Phase::Closed); }
  bool Fail(std::uint64_t sender) { return End(sender, Phase::Failed); }
  // True once per show, once it has earned its reward.
  bool Pay() { return Once(earned_, paid_); }

 private:
  AdShowGuard(std::uint64_t ad, Phase phase) : ad_(ad), phase_(phase) {}

  static bool Once(bool counts, bool& done) {
    if (!counts || done) return false;
    done = true;
    return true;
  }
  bool End(std::uint64_t sender, Phase phase) {
    if (sender != ad_ || !showing()) return false;
    phase_ = phase;
    return true;
  }

  std::uint64_t ad_ = 0;
  Phase phase_ = Phase::None;
  bool opened_ = false;
  bool earned_ = false;
  bool paid_ = false;
};
