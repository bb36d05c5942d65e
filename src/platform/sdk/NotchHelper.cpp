// SPDX-License-Identifier: MIT
#include "platform/sdk/NotchHelper.h"

#include "platform/engine/Time.h"
#include "platform/sdk/SdkAnswers.h"

namespace hr {
namespace {

struct NotchState {
  std::string answer = NotchHelper::kNoNotch;
  int helpersMade = 0;
  int gathers = 0;
};

NotchState& State() {
  static NotchState state;
  return state;
}

}  // namespace

NotchHelper::NotchHelper() {
  ++State().helpersMade;
}

void NotchHelper::Gather() {
  ++State().gathers;
  gatheredAt_ = Time::frameCount();
}

std::string NotchHelper::GetNotchInfo() const {
  if (gatheredAt_ < 0 || Time::frameCount() < gatheredAt_ + kFramesUntilReady) return {};
  return State().answer;
}

// The phone's notch is the device's to say: a replay answers as the recorded phone did.
void NotchHelper::Configure(std::string answer) {
  State().answer = SdkAnswers::Pass("notch", std::move(answer));
}

const std::string& NotchHelper::configuredAnswer() {
  return State().answer;
}

int NotchHelper::helpersMade() {
  return State().helpersMade;
}

int NotchHelper::gathers() {
  return State().gathers;
}

void NotchHelper::Reset() {
  State() = NotchState{};
}

}  // namespace hr
