// SPDX-License-Identifier: MIT
#include "qa/BotPlayer.h"

#include <algorithm>

#include "gameplay/MovementModes.h"
#include "gameplay/SimpleRunnerControl.h"
#include "qa/BotSenses.h"

namespace {

// Leaves room for a time that lands a hair before the planned press through rounding.
constexpr double kTimeSlack = 1e-9;  // seconds
// A press put off is put off by whole frames, and a stair turn can carry the runner out of a
// ready zone a frame early: a waiting press keeps one frame in hand.
constexpr double kFramesInHand = 2.0;

float RatioOf(WalkType mode) {
  const std::optional<MovementMode> row = FindMovementMode(mode);
  return row ? row->speedRatio : 0.0f;
}

}  // namespace

std::optional<BotKind> BotKindFromName(std::string_view name) {
  if (name == "perfect") return BotKind::Perfect;
  if (name == "human") return BotKind::Human;
  if (name == "idle") return BotKind::Idle;
  return std::nullopt;
}

BotPlayer::BotPlayer(BotKind kind, std::uint64_t seed) : kind_(kind), random_(seed) {}

std::optional<WalkType> BotPlayer::Decide(const SimpleRunnerControl& runner, double now,
                                          double step) {
  if (kind_ == BotKind::Idle) return std::nullopt;
  // The runner's own rule: a switch is owed while it stands idle or a ready zone demands one.
  const bool owed = runner.IsRun && (runner.NowType == WalkType::Idle || runner.NeedChange);
  if (!owed) {
    owed_.reset();
    return kind_ == BotKind::Perfect ? FreeSwitch(runner, now, step) : std::nullopt;
  }
  free_.reset();
  if (!owed_ || owed_->mode != runner.AimType) owed_ = Owed{runner.AimType, now + ReactionTime()};
  const double clickTime = now + step;
  if (clickTime + kTimeSlack < owed_->pressAt) return std::nullopt;
  if (kind_ == BotKind::Perfect && WorthWaiting(runner, step)) return std::nullopt;
  owed_->pressAt = clickTime + kRetryAfter;
  return owed_->mode;
}

double BotPlayer::ReactionTime() {
  if (kind_ != BotKind::Human) return 0.0;
  // 53 random bits as a fraction: the same on every standard library, unlike the distributions.
  const double unit = static_cast<double>(random_() >> 11) * 0x1.0p-53;
  return kHumanReactionMin + (kHumanReactionMax - kHumanReactionMin) * unit;
}

bool BotPlayer::WorthWaiting(const SimpleRunnerControl& runner, double step) const {
  if (runner.NowType == WalkType::Idle || runner.NowType == runner.AimType) return false;
  // The click lands before the frame's countdown, so it sees the countdown as it stands now.
  const bool perfect = runner.PerfectCountdown > 0.0f;
  const float bonusAfter = perfect ? SimpleRunnerControl::kPerfectBonus : runner.SpeedBouns;
  const float speedAfter = RatioOf(runner.AimType) * (1.0f + bonusAfter);
  const float speedNow = runner.SpeedRatio * (1.0f + runner.SpeedBouns);
  if (speedAfter >= speedNow) return false;
  if (perfect && runner.PerfectCountdown <= kFramesInHand * step) return false;
  const std::optional<double> left = BotSenses::SecondsLeftInReadyZone(runner);
  return left && *left > kFramesInHand * step;
}

std::optional<WalkType> BotPlayer::FreeSwitch(const SimpleRunnerControl& runner, double now,
                                              double step) {
  if (!runner.IsRun || runner.IsLock || runner.NowType == WalkType::Idle) {
    free_.reset();
    return std::nullopt;
  }
  std::optional<WalkType> fastest;
  float best = RatioOf(runner.NowType);
  for (WalkType mode : BotSenses::ButtonModes(runner)) {
    if (IsDangerMode(mode) || RatioOf(mode) <= best) continue;
    best = RatioOf(mode);
    fastest = mode;
  }
  if (!fastest) {
    free_.reset();
    return std::nullopt;
  }
  const double clickTime = now + step;
  if (free_ && free_->mode == *fastest && clickTime + kTimeSlack < free_->pressAt)
    return std::nullopt;
  free_ = Owed{*fastest, clickTime + kRetryAfter};
  return fastest;
}
