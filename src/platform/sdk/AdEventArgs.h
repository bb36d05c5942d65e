// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <thread>

namespace hr {

// What a notification of the advertising SDK carries. Only the fields of its kind are set: a
// failure's message, an earned reward's type and amount.
struct AdEventArgs {
  std::string message;
  std::string rewardType;
  double rewardAmount = 0.0;
  // Where the notification was raised: the SDK's thread, unless a test raised it by hand.
  std::thread::id raisedOn;
  bool raisedOnSdkThread = false;
};

}  // namespace hr
