// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/ParticleEmitter.h"

namespace hr {
namespace {

// Checks a particle emitter for repeatable motion, birth and death counts, colour and size over a
// life, hiding, and time scaling. Every test builds its emitters in the fixture's engine through
// one helper, which gives them a common pose and a fixed half-second lifetime, so tests change
// only the settings they examine. Some drive Simulate by hand for exact step lengths; the hiding
// and time-scale tests run engine frames instead. Random, Time and the list of live emitters are
// reached through static calls, not through the fixture.
class ParticleEmitterTest : public ::testing::Test {
 protected:
  // Each call adds another object at the same position, so emitters made in one test can be
  // compared by absolute particle positions. The equal lifetime bounds leave no spread in when
  // particles die.
  ParticleEmitter& Emitter(std::uint32_t seed = 7) {
    SceneObject& object = engine.CreateSceneObject("Emitter");
    object.transform().setPosition({1.0f, 2.0f, 3.0f});
    auto& emitter = object.Add<ParticleEmitter>();
    emitter.seed = seed;
    emitter.lifetime = {0.5f, 0.5f};
    emitter.speed = {1.0f, 2.0f};
    emitter.spread = 90.0f;
    return emitter;
  }
  static std::vector<glm::vec3> Positions(const ParticleEmitter& emitter) {
    std::vector<glm::vec3> at;
    for (const auto& p : emitter.particles()) at.push_back(p.position);
    return at;
  }

  Engine engine;
};

TEST_F(ParticleEmitterTest, TheSameSeedFliesTheSameWayAndTheGameRandomIsLeftAlone) {
  Random::Seed(99);
  const float before = Random::Range(0.0f, 1.0f);
  // Rewinds the game's generator, so the draw at the end must repeat the first one; a single draw
  // taken by an emitter in between would shift it.
  Random::Seed(99);
  ParticleEmitter& a = Emitter(5);
  ParticleEmitter& b = Emitter(5);
  ParticleEmitter& other = Emitter(6);
  for (ParticleEmitter* e : {&a, &b, &other}) {
    e->Emit(10);
    e->Simulate(0.1f);
  }
  EXPECT_EQ(Positions(a), Positions(b));
  EXPECT_NE(Positions(a), Positions(other)) << "another seed, another spray";
  EXPECT_EQ(Random::Range(0.0f, 1.0f), before) << "particles draw nothing from the game's Random";
}

TEST_F(ParticleEmitterTest, BurstsAndRatesBearTheirCountsAndParticlesDieAtTheirLifetime) {
  ParticleEmitter& emitter = Emitter();
  emitter.emitting = false;
  emitter.Emit(12);
  EXPECT_EQ(emitter.particles().size(), 12u);
  for (const auto& p : emitter.particles())
    EXPECT_NEAR(glm::length(p.position - glm::vec3(1, 2, 3)), 0.0f, 1e-5f) << "born at the pose";
  // The two steps straddle the lifetime: 0.49 s is still short of 0.5 s, and 0.51 s is past it.
  emitter.Simulate(0.49f);
  EXPECT_EQ(emitter.particles().size(), 12u);
  emitter.Simulate(0.02f);
  EXPECT_TRUE(emitter.particles().empty()) << "gone at half a second";

  // 30 a second for a second, in frames of a 60th: 30 born, each living half a second.
  emitter.emitting = true;
  emitter.rate = 30.0f;
  int born = 0;  // net: births less deaths
  std::size_t most = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const std::size_t before = emitter.particles().size();
    emitter.Simulate(1.0f / 60.0f);
    // The sizes are unsigned, so both are cast before subtracting; a frame with more deaths than
    // births gives a negative change.
    born += static_cast<int>(emitter.particles().size()) - static_cast<int>(before);
    most = std::max(most, emitter.particles().size());
  }
  EXPECT_EQ(born, 30 - 15) << "30 born, the first 15 already gone";
  EXPECT_EQ(emitter.particles().size(), 15u);
  // One above the steady 15 leaves room for a birth that lands just before the matching death.
  EXPECT_LE(most, 16u);
  emitter.maxParticles = 19;
  // With 15 alive and a cap of 19, only 4 of the 20 requested fit.
  emitter.Emit(20);
  EXPECT_EQ(emitter.particles().size(), 19u) << "a burst stops at the most there may be";
}

TEST_F(ParticleEmitterTest, ColourAndSizeFollowTheLife) {
  ParticleEmitter& emitter = Emitter();
  emitter.size = {0.2f, 1.0f};
  emitter.startColor = {1, 0, 0, 1};
  emitter.endColor = {0, 0, 1, 0};
  emitter.fadeIn = 0.0f;
  ParticleEmitter::Particle p;
  p.lifetime = 2.0f;
  p.age = 1.0f;
  // Halfway through its life: 0.2 + 0.5 * (1.0 - 0.2) = 0.6.
  EXPECT_FLOAT_EQ(emitter.SizeOf(p), 0.6f);
  EXPECT_FLOAT_EQ(emitter.ColorOf(p).r, 0.5f);
  EXPECT_FLOAT_EQ(emitter.ColorOf(p).a, 0.5f);
  emitter.fadeIn = 0.5f;
  p.age = 0.25f;  // an eighth of the life: a quarter of the way in
  // The end colour's alpha is 0, so an eighth of the way alpha is 0.875, then scaled by the
  // fade-in's 0.125 / 0.5 = 0.25.
  EXPECT_NEAR(emitter.ColorOf(p).a, 0.875f * 0.25f, 1e-5f);
}

TEST_F(ParticleEmitterTest, AHiddenEmitterShowsNothingAndComesBackClean) {
  ParticleEmitter& emitter = Emitter();
  emitter.rate = 60.0f;
  // Long enough that deaths by age do not disturb the counts compared below.
  emitter.lifetime = {5.0f, 5.0f};
  engine.RunFrames(30);
  EXPECT_GT(emitter.particles().size(), 20u);
  EXPECT_EQ(ParticleEmitter::Live().size(), 1u);
  emitter.sceneObject().SetActive(false);
  EXPECT_TRUE(ParticleEmitter::Live().empty()) << "the renderer draws none of a hidden one";
  const std::size_t frozen = emitter.particles().size();
  engine.RunFrames(30);
  EXPECT_EQ(emitter.particles().size(), frozen) << "hidden, it neither moves nor emits";
  emitter.sceneObject().SetActive(true);
  engine.RunFrames(1);
  EXPECT_LE(emitter.particles().size(), 2u) << "what was in the air when it hid is gone";

  emitter.emitting = false;
  engine.RunFrames(2);
  const std::size_t left = emitter.particles().size();
  engine.RunFrames(30);
  EXPECT_EQ(emitter.particles().size(), left) << "stopped: no more births, the rest live on";
}

TEST_F(ParticleEmitterTest, TheFrameTimeIsScaled) {
  ParticleEmitter& emitter = Emitter();
  emitter.emitting = false;
  emitter.Emit(1);
  engine.RunFrames(1);  // starts
  Time::setScale(0.0f);
  const glm::vec3 at = emitter.particles().front().position;
  engine.RunFrames(10);
  EXPECT_EQ(emitter.particles().front().position, at) << "a paused game holds its sparks still";
  Time::setScale(1.0f);
  engine.RunFrames(1);
  EXPECT_NE(emitter.particles().front().position, at);
}

}  // namespace
}  // namespace hr
