// SPDX-License-Identifier: MIT
#include "gameplay/figure/FigurePoses.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace {

using J = FigureJoint;

// A joint over one loop: base + swing × sin(2π (loop + phase)), angles in degrees.
struct Channel {
  glm::vec3 base{0.0f};
  glm::vec3 swing{0.0f};
  float phase = 0.0f;  // in loops
};

// A looping clip. The hips bob twice a loop, once for each step.
struct Clip {
  float period = 1.0f;  // seconds
  glm::vec3 hips{0.0f};
  glm::vec3 bob{0.0f};
  float bobPhase = 0.0f;
  std::array<Channel, FigurePose::kJointCount> joints{};

  Channel& operator[](J joint) { return joints[static_cast<std::size_t>(joint)]; }
};

constexpr glm::vec3 Pitch(float x) {
  return {x, 0.0f, 0.0f};
}

// The legs and arms of a clip, left and right half a loop apart.
void Legs(Clip& clip, Channel hip, Channel knee) {
  clip[J::HipL] = hip;
  clip[J::KneeL] = knee;
  hip.base.z = -hip.base.z;
  hip.swing.z = -hip.swing.z;
  hip.phase += 0.5f;
  knee.phase += 0.5f;
  clip[J::HipR] = hip;
  clip[J::KneeR] = knee;
}

void Arms(Clip& clip, Channel shoulder, Channel elbow, float rightPhase = 0.5f) {
  clip[J::ShoulderL] = shoulder;
  clip[J::ElbowL] = elbow;
  shoulder.base.z = -shoulder.base.z;
  shoulder.swing.z = -shoulder.swing.z;
  shoulder.phase += rightPhase;
  elbow.phase += rightPhase;
  clip[J::ShoulderR] = shoulder;
  clip[J::ElbowR] = elbow;
}

// Standing at ease and breathing, glancing about now and then.
Clip Idle() {
  Clip c;
  c.period = 3.0f;
  c.bob = {0.0f, 0.005f, 0.0f};
  c[J::Spine] = {{3, 0, 0}, {1.5f, 3, 0}, 0.0f};
  c[J::Neck] = {{-2, 0, 0}, {0, 9, 0}, 0.1f};
  Arms(c, {{4, 0, -7}, {0, 0, -1.5f}, 0.0f}, {Pitch(-12), Pitch(-3), 0.0f}, 0.0f);
  Legs(c, {{0, 0, -3}, {}, 0.0f}, {Pitch(3), {}, 0.0f});
  return c;
}

// A sprint: leaning in, knees high, arms pumping against the legs.
Clip Run() {
  Clip c;
  c.period = 0.55f;
  c.hips = {0.0f, -0.04f, 0.0f};
  c.bob = {0.0f, 0.035f, 0.0f};
  c.bobPhase = 0.25f;
  c[J::Hips] = {{}, {0, 7, 0}, 0.0f};
  c[J::Spine] = {Pitch(14), {0, -10, 0}, 0.0f};
  c[J::Neck] = {Pitch(-10), {0, 3, 0}, 0.0f};
  Arms(c, {{0, 0, -6}, Pitch(-50), 0.0f}, {Pitch(-85), Pitch(-12), 0.0f});
  Legs(c, {Pitch(-20), Pitch(45), 0.0f}, {Pitch(55), Pitch(45), -0.2f});
  return c;
}

Clip Walk() {
  Clip c;
  c.period = 1.1f;
  c.bob = {0.0f, 0.015f, 0.0f};
  c.bobPhase = 0.25f;
  c[J::Spine] = {Pitch(4), {0, -4, 0}, 0.0f};
  Arms(c, {{0, 0, -5}, Pitch(-22), 0.0f}, {Pitch(-20), Pitch(-8), 0.0f});
  Legs(c, {Pitch(-8), Pitch(25), 0.0f}, {Pitch(20), Pitch(20), -0.2f});
  return c;
}

// On hands and knees, the body level, the head up to see ahead; a hand moves with the other
// side's knee.
Clip Crawl() {
  Clip c;
  c.period = 0.55f;
  c.hips = {0.0f, -0.47f, -0.05f};
  c.bob = {0.0f, 0.02f, 0.0f};
  c[J::Hips] = {Pitch(72), {0, 0, 3}, 0.0f};
  c[J::Neck] = {Pitch(-55), {}, 0.0f};
  Arms(c, {{-72, 0, -4}, Pitch(18), 0.5f}, {Pitch(-10), Pitch(-8), 0.5f});
  Legs(c, {Pitch(-72), Pitch(18), 0.0f}, {Pitch(90), Pitch(10), 0.25f});
  return c;
}

// The body is turned side-on by the controller; the figure turns about once more so that its
// back, not its chest, is to the wall, and shuffles towards its right, arms spread on the wall,
// looking where it goes.
Clip Cover() {
  Clip c;
  c.period = 0.5f;
  c.hips = {0.0f, -0.06f, 0.0f};
  c.bob = {0.0f, 0.02f, 0.0f};
  c[J::Hips] = {{0, 180, 0}, {}, 0.0f};
  c[J::Spine] = {Pitch(-4), {0, 0, 2}, 0.0f};
  c[J::Neck] = {{0, 55, 0}, {}, 0.0f};
  Arms(c, {{12, 0, -38}, {0, 0, -6}, 0.0f}, {Pitch(-15), Pitch(-5), 0.0f});
  c[J::HipL] = {{0, 0, -10}, {0, 0, 10}, 0.0f};
  c[J::HipR] = {{0, 0, 10}, {0, 0, 10}, 0.0f};
  c[J::KneeL] = {Pitch(12), Pitch(10), 0.25f};
  c[J::KneeR] = {Pitch(12), Pitch(10), 0.75f};
  return c;
}

// From the rope: arms up, one hand over the other, the legs trailing and swaying.
Clip Hang() {
  Clip c;
  c.period = 0.5f;
  c.hips = {0.0f, 0.26f, 0.0f};
  c.bob = {0.0f, 0.03f, 0.0f};
  c[J::Hips] = {Pitch(-4), {0, 0, 5}, 0.0f};
  c[J::Spine] = {Pitch(-6), {}, 0.0f};
  c[J::Neck] = {Pitch(-25), {}, 0.0f};
  Arms(c, {{-172, 0, 6}, Pitch(14), 0.0f}, {Pitch(-25), Pitch(-20), 0.0f});
  Legs(c, {Pitch(-12), Pitch(10), 0.25f}, {Pitch(30), Pitch(12), 0.25f});
  return c;
}

// Running up to a rope with the arms already up for it.
Clip Reach() {
  Clip c = Run();
  c[J::Spine] = {Pitch(6), {0, -4, 0}, 0.0f};
  Arms(c, {{-165, 0, 8}, Pitch(10), 0.0f}, {Pitch(-15), Pitch(-10), 0.0f});
  return c;
}

// Up steep stairs: bent forward, knees high, hands reaching for the steps ahead.
Clip Climb() {
  Clip c;
  c.period = 0.6f;
  c.hips = {0.0f, -0.05f, 0.0f};
  c.bob = {0.0f, 0.04f, 0.0f};
  c[J::Spine] = {Pitch(28), {0, 6, 0}, 0.0f};
  c[J::Neck] = {Pitch(-25), {}, 0.0f};
  Arms(c, {{-115, 0, -6}, Pitch(35), 0.5f}, {Pitch(-35), Pitch(-25), 0.5f});
  Legs(c, {Pitch(-50), Pitch(30), 0.0f}, {Pitch(70), Pitch(35), -0.2f});
  return c;
}

// Crouched on tiptoe, hands up like paws, peeking left and right.
Clip Sneak() {
  Clip c;
  c.period = 0.8f;
  c.hips = {0.0f, -0.26f, 0.0f};
  c.bob = {0.0f, 0.02f, 0.0f};
  c[J::Spine] = {Pitch(32), {0, 5, 0}, 0.0f};
  c[J::Neck] = {Pitch(-30), {0, 12, 0}, 0.25f};
  Arms(c, {{-40, 0, -12}, Pitch(-10), 0.5f}, {Pitch(-95), Pitch(-5), 0.5f});
  Legs(c, {Pitch(-55), Pitch(16), 0.0f}, {Pitch(85), Pitch(15), -0.2f});
  return c;
}

// Both arms up, bouncing on the spot.
Clip Victory() {
  Clip c;
  c.period = 0.7f;
  c.bob = {0.0f, 0.05f, 0.0f};
  c.bobPhase = 0.25f;
  c[J::Spine] = {Pitch(-6), {}, 0.0f};
  c[J::Neck] = {Pitch(-15), {}, 0.0f};
  Arms(c, {{-160, 0, -28}, Pitch(-8), 0.0f}, {Pitch(-10), Pitch(-10), 0.0f}, 0.0f);
  Legs(c, {{0, 0, -4}, {}, 0.0f}, {Pitch(8), Pitch(8), 0.0f});
  c[J::KneeR].phase = 0.0f;
  return c;
}

// Made once, in the order of FigureState.
const std::array<Clip, 10>& Clips() {
  static const std::array<Clip, 10> clips{Idle(), Crawl(), Run(),   Cover(), Reach(),
                                          Hang(), Climb(), Sneak(), Walk(),  Victory()};
  return clips;
}

const Clip& ClipOf(FigureState state) {
  return Clips()[static_cast<std::size_t>(state)];
}

float Wave(float loop, float phase) {
  return std::sin(glm::two_pi<float>() * (loop + phase));
}

}  // namespace

FigureState FigurePoses::StateOf(std::string_view controllerState, bool onGround) {
  struct Named {
    std::string_view state;
    FigureState shows;
  };
  static constexpr std::array<Named, 9> kStates{{
      {"Crawl", FigureState::Crawl},
      {"Running0", FigureState::Run},
      {"Run", FigureState::Run},
      {"LeftCoverSneak", FigureState::Cover},
      {"Climb", FigureState::Climb},
      {"Sneak", FigureState::Sneak},
      {"Walk", FigureState::Walk},
      {"Victory", FigureState::Victory},
      {"Hang", FigureState::Hang},
  }};
  for (const Named& named : kStates)
    if (named.state == controllerState) {
      if (named.shows == FigureState::Hang && onGround) return FigureState::Reach;
      return named.shows;
    }
  return onGround ? FigureState::Idle : FigureState::Hang;
}

float FigurePoses::Period(FigureState state) {
  return ClipOf(state).period;
}

FigurePose FigurePoses::Sample(FigureState state, float seconds) {
  const Clip& clip = ClipOf(state);
  const float loop = std::fmod(seconds / clip.period, 1.0f);
  FigurePose pose;
  pose.hipsOffset = clip.hips + clip.bob * Wave(2.0f * loop, clip.bobPhase);
  for (std::size_t i = 0; i < pose.angles.size(); ++i) {
    const Channel& channel = clip.joints[i];
    pose.angles[i] = channel.base + channel.swing * Wave(loop, channel.phase);
  }
  return pose;
}
