// SPDX-License-Identifier: MIT
#include "qa/BotPlayer.h"

#include "gameplay/SimpleRunnerControl.h"

namespace {

// Leaves room for a time that lands a hair before the planned press through rounding.
constexpr double kTimeSlack = 1e-9;  // seconds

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
    return std::nullopt;
  }
  if (!owed_ || owed_->mode != runner.AimType) owed_ = Owed{runner.AimType, now + ReactionTime()};
  const double clickTime = now + step;
  if (clickTime + kTimeSlack < owed_->pressAt) return std::nullopt;
  owed_->pressAt = clickTime + kRetryAfter;
  return owed_->mode;
}

double BotPlayer::ReactionTime() {
  if (kind_ != BotKind::Human) return 0.0;
  // 53 random bits as a fraction: the same on every standard library, unlike the distributions.
  const double unit = static_cast<double>(random_() >> 11) * 0x1.0p-53;
  return kHumanReactionMin + (kHumanReactionMax - kHumanReactionMin) * unit;
}
