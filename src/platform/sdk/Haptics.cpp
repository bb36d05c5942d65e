// SPDX-License-Identifier: MIT
#include "platform/sdk/Haptics.h"

#include "platform/sdk/HeadlessHaptics.h"
#include "platform/sdk/SdkAnswers.h"

namespace hr {
namespace {

// Sends each haptic to the backend in use, then records and announces it. Play and Vibrate let the
// backend render first and pass the result to Played, which takes the final answer from
// SdkAnswers, updates the counters and emits the event. The signal lives outside this shared
// state, so Reset keeps its listeners.
struct HapticsState {
  std::unique_ptr<HapticsBackend> backend = std::make_unique<HeadlessHaptics>(false);
  int plays = 0;
  int supportQueries = 0;
  std::optional<HapticPreset> lastPreset;
};

HapticsState& State() {
  static HapticsState state;
  return state;
}

// Whether the phone can play rich haptics, and how it rendered one, are the device's to say:
// a replay gets the recorded phone's answers.
bool Supported() {
  return SdkAnswers::Pass("haptics.supported", State().backend->Supported() ? "yes" : "no") ==
         "yes";
}

void Played(HapticEvent event) {
  HapticsState& state = State();
  const std::string rendered = SdkAnswers::Pass("haptics.rendered", std::string(event.rendered));
  // The event only views this local string, so a listener that keeps the text must copy it.
  event.rendered = rendered;
  event.number = ++state.plays;
  if (event.kind == HapticEvent::Kind::Preset) state.lastPreset = event.preset;
  // Emitted last, so that a listener reading plays() or lastPreset() finds this haptic included.
  Haptics::onPlayed().Emit(event);
}

}  // namespace

void Haptics::Use(std::unique_ptr<HapticsBackend> backend) {
  State().backend = backend ? std::move(backend) : std::make_unique<HeadlessHaptics>(false);
}

bool Haptics::IsSupported() {
  ++State().supportQueries;
  return Supported();
}

void Haptics::Play(HapticPreset preset, const HapticOptions& options) {
  // Without the fallback option no support answer is asked for, so a recording holds none for that
  // play.
  if (options.fallbackToVibration && !Supported()) return Vibrate();
  Played({HapticEvent::Kind::Preset, preset, State().backend->Play(preset)});
}

void Haptics::Vibrate() {
  Played({HapticEvent::Kind::Vibration, HapticPreset::None, State().backend->Vibrate()});
}

Signal<const HapticEvent&>& Haptics::onPlayed() {
  static auto* signal = new Signal<const HapticEvent&>();  // heard until the very end
  return *signal;
}

int Haptics::plays() {
  return State().plays;
}

std::optional<HapticPreset> Haptics::lastPreset() {
  return State().lastPreset;
}

int Haptics::supportQueries() {
  return State().supportQueries;
}

void Haptics::Reset() {
  State() = HapticsState{};
}

}  // namespace hr
