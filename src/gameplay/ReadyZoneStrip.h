// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "gameplay/WalkType.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace hr {
class Collider;
class SceneObject;
class MeshRenderer;
}  // namespace hr
class FakeRunner;
class ReadyZone;
class SimpleRunnerControl;

// The glowing strip on the ground that shows a ready zone before the runner reaches it, with the
// demanded mode's icon hovering over its start. It is made from the zone itself (its trigger
// volume and its mode) when a piece is placed, so it always covers what the trigger covers, and
// it only looks: no collider, no random draw, nothing any zone or runner reads.
//
// It follows the runner of its own lane (the player's on the player's track, the rival on the
// copy): waiting ahead of the runner, lit while the runner is inside, green once the runner is
// in the demanded mode (its icon then goes), red and pulsing when the runner left it in the wrong
// mode and stands.
class ReadyZoneStrip final : public hr::Behaviour<ReadyZoneStrip> {
 public:
  enum class State { Waiting, Inside, Done, Stopped };

  static constexpr const char* kStripName = "ReadyZoneStrip";
  static constexpr const char* kIconName = "ReadyZoneIcon";
  static constexpr float kLift = 0.02f;         // metres above the volume's floor: no z-fighting
  static constexpr float kThickness = 0.02f;    // metres
  static constexpr float kIconSize = 0.9f;      // metres, each side
  static constexpr float kIconHeight = 2.6f;    // metres from the floor to the icon's centre
  static constexpr float kIconTilt = 20.0f;     // degrees leaned back, towards the camera above
  static constexpr float kPulseRate = 3.0f;     // pulses per second while the runner stands
  static constexpr float kTranslucent = 0.72f;  // alpha of the strip
  // Metres short of the strip at which its runner wakes it (see ReadyZoneStripQueue); the
  // queue looks before the strip in a frame, so anything from zero on gives the same states.
  static constexpr float kWakeAhead = 1.0f;

  static constexpr hr::Color kWaitingColor{0.35f, 0.85f, 1.0f, kTranslucent};
  static constexpr hr::Color kInsideColor{0.75f, 0.97f, 1.0f, kTranslucent};
  static constexpr hr::Color kDoneColor{0.25f, 1.0f, 0.4f, kTranslucent};
  static constexpr hr::Color kStoppedColor{1.0f, 0.18f, 0.12f, kTranslucent};

  // Off, pieces are placed without strips: what tests compare against to show that the strips
  // change nothing of a run.
  static inline bool Enabled = true;

  // Gives every ready zone of a placed piece its strip (once: a zone that has one keeps it).
  static void Decorate(hr::SceneObject& piece);
  static std::string_view StateName(State state);

  hr::Ref<ReadyZone> zone;
  hr::Ref<hr::MeshRenderer> strip;
  hr::Ref<hr::MeshRenderer> icon;

  State state() const { return state_; }
  WalkType mode() const;
  // Whether the strip lies on the rival's copy of the track.
  bool onRivalLane() const;
  // The strip's box in world space, as drawn.
  glm::vec3 center() const;
  glm::vec3 size() const;
  // Where the volume starts along the track (x), in world units, once the strip has started.
  float spanStart() const { return spanStart_; }
  // Whether the lane's runner is within kWakeAhead of the strip, or cannot be found.
  bool RunnerNear() const;

  void OnFirstFrame() override;  // takes its own material, so that the copy on the rival's lane
                                 // changes colour on its own; waits in its track's queue
  void OnFrame() override;       // follows its lane's runner, and sleeps once done
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  struct Lane {
    bool found = false;
    float bodyMin = 0.0f;  // the runner's extent along the track (x)
    float bodyMax = 0.0f;
    bool running = false;
    WalkType now = WalkType::Idle;
  };
  bool OnCopiedTrack() const;
  Lane LaneRunner() const;
  State Next(const Lane& lane) const;
  void Paint();

  hr::Ref<SimpleRunnerControl> runner_;  // the lane's runner: one of the two
  hr::Ref<FakeRunner> rival_;
  hr::Ref<hr::Collider> body_;
  float spanStart_ = 0.0f;  // the volume along the track (x), in world units
  float spanEnd_ = 0.0f;
  State state_ = State::Waiting;
  State painted_ = State::Waiting;
  bool paintedOnce_ = false;
  bool rivalLane_ = false;
  float pulse_ = 0.0f;  // seconds of scaled time spent stopped
};
