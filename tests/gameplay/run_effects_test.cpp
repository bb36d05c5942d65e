// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "gameplay/RunEffects.h"
#include "gameplay/RunSignals.h"
#include "gameplay/SimpleRunnerControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {

// The runner as RunEffects sees it: its position and its dust and trail points (left asleep,
// with the points beside it, so that it needs none of the game around it).
class RunEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hr::SceneObject& body = engine.CreateSceneObject("Runner");
    body.SetActive(false);
    runner = &body.Add<SimpleRunnerControl>();
    dust = &engine.CreateSceneObject("dust");
    tailing = &engine.CreateSceneObject("tailing");
    dust->transform().setPosition({5.0f, 0.0f, 0.0f});
    tailing->transform().setPosition({5.0f, 1.0f, 0.0f});
    dust->SetActive(false);
    tailing->SetActive(false);
    runner->dust = hr::Ref<hr::SceneObject>(*dust);
    runner->tailing = hr::Ref<hr::SceneObject>(*tailing);
    // Wired before it wakes, as the scene builder does.
    hr::SceneObject& root = engine.CreateSceneObject("RunEffects");
    root.SetActive(false);
    effects = &root.Add<RunEffects>();
    effects->runner = hr::Ref<SimpleRunnerControl>(*runner);
    const auto emitter = [&](const char* name) {
      return &engine.CreateSceneObject(name, &root.transform()).Add<hr::ParticleEmitter>();
    };
    effects->dustCloud = hr::Ref<hr::ParticleEmitter>(*(cloud = emitter("DustCloud")));
    effects->trail = hr::Ref<hr::ParticleEmitter>(*(trail = emitter("Trail")));
    effects->perfectBurst = hr::Ref<hr::ParticleEmitter>(*(sparks = emitter("PerfectBurst")));
    effects->coinBurst = hr::Ref<hr::ParticleEmitter>(*(gold = emitter("CoinBurst")));
    body.transform().setPosition({5.0f, 0.0f, 0.0f});
    root.SetActive(true);
    engine.RunFrames(1);
  }

  hr::Engine engine;
  SimpleRunnerControl* runner = nullptr;
  hr::SceneObject* dust = nullptr;
  hr::SceneObject* tailing = nullptr;
  RunEffects* effects = nullptr;
  hr::ParticleEmitter *cloud = nullptr, *trail = nullptr, *sparks = nullptr, *gold = nullptr;
};

// Goes through three phases: both points hidden, dust alone, trail alone. Visibility of the points
// is the only switch used; the test never calls the effects directly.
TEST_F(RunEffectsTest, DustAndTrailFlowOnlyWhileTheirPointsAreShown) {
  engine.RunFrames(30);
  EXPECT_TRUE(cloud->particles().empty());
  EXPECT_TRUE(trail->particles().empty());
  dust->SetActive(true);
  engine.RunFrames(30);
  EXPECT_FALSE(cloud->particles().empty()) << "running kicks up dust";
  EXPECT_TRUE(trail->particles().empty());
  EXPECT_NEAR(cloud->transform().position().x, 5.0f, 1e-4f) << "from the runner's dust point";
  tailing->SetActive(true);
  dust->SetActive(false);
  engine.RunFrames(30);
  EXPECT_FALSE(trail->particles().empty()) << "a perfect switch leaves a trail";
  // Hiding the point stops new dust but leaves particles in the air, so they need time to die out.
  engine.RunFrames(120);
  EXPECT_TRUE(cloud->particles().empty()) << "the dust settles once running stops";
}

// The sparks at the runner; the gold where the coin was, which is on the rival's lane when the
// rival took it.
TEST_F(RunEffectsTest, APerfectPressBurstsAtTheRunnerAndACoinWhereItWas) {
  RunSignals::perfectSwitch.Emit();
  EXPECT_GT(sparks->particles().size(), 20u);
  for (const auto& p : sparks->particles()) EXPECT_NEAR(p.position.x, 5.0f, 1e-4f);
  EXPECT_TRUE(gold->particles().empty());
  RunSignals::coinTaken.Emit({9.0f, 0.5f, 4.0f});
  EXPECT_GT(gold->particles().size(), 10u);
  for (const auto& p : gold->particles()) {
    EXPECT_NEAR(p.position.x, 9.0f, 1e-4f);
    EXPECT_NEAR(p.position.z, 4.0f, 1e-4f);
  }
  engine.RunFrames(60);
  EXPECT_TRUE(sparks->particles().empty()) << "a burst is over within a second";
  EXPECT_TRUE(gold->particles().empty());
  engine.DestroyNow(effects->sceneObject());
  RunSignals::perfectSwitch.Emit();  // no one listens any more: nothing to reach
}

}  // namespace
