// SPDX-License-Identifier: MIT
// The jointed figure: its clips, the blend between them, and a rig that stands on its feet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "gameplay/figure/FigureAnimation.h"
#include "gameplay/figure/FigurePoses.h"
#include "gameplay/figure/FigureRig.h"
#include "platform/engine/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace gameplay_test {
namespace {

using S = FigureState;

// The largest difference between two poses: degrees of any joint, or centimetres of the hips.
float Apart(const FigurePose& a, const FigurePose& b) {
  float most = glm::length(a.hipsOffset - b.hipsOffset) * 100.0f;
  for (std::size_t i = 0; i < a.angles.size(); ++i)
    for (int axis = 0; axis < 3; ++axis)
      most = std::max(most, std::fabs(a.angles[i][axis] - b.angles[i][axis]));
  return most;
}

struct StateCase {
  const char* controllerState;
  bool onGround;
  S shows;
};

TEST(FigurePosesTest, EveryControllerStateHasItsOwnClip) {
  const StateCase cases[] = {
      {"Idle", true, S::Idle},          {"Crawl", true, S::Crawl},
      {"Running0", true, S::Run},       {"LeftCoverSneak", true, S::Cover},
      {"Hang", false, S::Hang},         {"Hang", true, S::Reach},
      {"Climb", true, S::Climb},        {"Sneak", true, S::Sneak},
      {"Idle", false, S::Hang},         {"Crawl", false, S::Crawl},
      {"Victory", true, S::Victory},    {"Walk", true, S::Walk},
      {"no such state", true, S::Idle}, {"", false, S::Hang},
  };
  for (const StateCase& c : cases)
    EXPECT_EQ(FigurePoses::StateOf(c.controllerState, c.onGround), c.shows)
        << c.controllerState << (c.onGround ? " on the ground" : " off the ground");

  // Each mode looks like itself: far from standing, and from every other mode, at any moment.
  const S modes[] = {S::Idle, S::Crawl, S::Run, S::Cover, S::Reach, S::Hang, S::Climb, S::Sneak};
  for (const S a : modes)
    for (const S b : modes) {
      if (a == b) continue;
      for (float t : {0.0f, 0.13f, 0.31f, 0.77f})
        EXPECT_GT(Apart(FigurePoses::Sample(a, t), FigurePoses::Sample(b, t)), 12.0f)
            << static_cast<int>(a) << " and " << static_cast<int>(b) << " at " << t;
    }
  // ... and moves, in a loop that closes.
  for (const S mode : modes) {
    const float loop = FigurePoses::Period(mode);
    EXPECT_GT(Apart(FigurePoses::Sample(mode, 0.0f), FigurePoses::Sample(mode, loop / 4)), 1.0f)
        << static_cast<int>(mode);
    EXPECT_LT(Apart(FigurePoses::Sample(mode, 0.1f), FigurePoses::Sample(mode, 0.1f + loop)), 0.01f)
        << static_cast<int>(mode);
  }
}

class FigureRigTest : public ::testing::Test {
 protected:
  FigureRigTest() {
    hr::SceneObject& root = engine.CreateSceneObject("Figure");
    root.SetActive(false);
    body = &engine.CreateSceneObject("Body", &root.transform());
    body->transform().setLocalPosition({0.0f, FigureRig::kBodyHeight, 0.0f});
    animator = &body->Add<hr::AnimationController>();
    built = FigureRig::Build(*body, "Body", std::make_shared<hr::Material>("Body"));
    root.SetActive(true);
    engine.RunFrames(1);
  }

  FigureAnimation& animation() const { return *built.animation; }
  float LowestFoot() {
    engine.looks().Settle();
    float lowest = 1e9f;
    for (const char* foot : {"BodyFootL", "BodyFootR"})
      lowest = std::min(lowest, engine.Find(foot)->transform().position().y);
    return lowest;
  }

  hr::Engine engine;
  hr::SceneObject* body = nullptr;
  hr::AnimationController* animator = nullptr;
  FigureRig::Built built;
};

TEST_F(FigureRigTest, AStateChangeBlendsFromThePoseShownAndEndsExactlyOnTheClip) {
  ASSERT_EQ(animation().state(), S::Idle);
  engine.RunFrames(20);
  const FigurePose before = animation().pose();
  EXPECT_EQ(before, FigurePoses::Sample(S::Idle, animator->stateTime()));

  animator->Fire("Crawl");
  engine.RunFrames(1);
  EXPECT_EQ(animation().state(), S::Crawl);
  const FigurePose target = FigurePoses::Sample(S::Crawl, animator->stateTime());
  EXPECT_LT(Apart(animation().pose(), before), 0.1f * Apart(target, before))
      << "the first frame of a blend is still close to the old pose";

  // Frame by frame the blend closes in, and once the blend time is over it is the clip itself.
  const int blendFrames =
      static_cast<int>(std::ceil(FigureAnimation::kBlendSeconds / hr::Time::kFixedStep));
  float last = animation().blendWeight();
  for (int frame = 2; frame <= blendFrames; ++frame) {
    engine.RunFrames(1);
    const float left =
        Apart(animation().pose(), FigurePoses::Sample(S::Crawl, animator->stateTime()));
    if (frame < blendFrames) {
      EXPECT_LT(animation().blendWeight(), 1.0f) << frame;
      EXPECT_GT(left, 0.0f) << frame;
    }
    EXPECT_GT(animation().blendWeight(), last) << frame;
    last = animation().blendWeight();
  }
  EXPECT_EQ(animation().blendWeight(), 1.0f);
  EXPECT_EQ(animation().pose(), FigurePoses::Sample(S::Crawl, animator->stateTime()));
  // The joints hold the pose shown, once someone looks.
  engine.looks().Settle();
  const FigurePose& shown = animation().pose();
  const hr::Transform& knee = engine.Find("BodyKneeL")->transform();
  const glm::quat expected = hr::Transform::FromEuler(shown[FigureJoint::KneeL]);
  EXPECT_NEAR(std::fabs(glm::dot(knee.localRotation(), expected)), 1.0f, 1e-5f);
  EXPECT_EQ(engine.Find("BodyHips")->transform().localPosition(),
            animation().hipsRest + shown.hipsOffset);

  // Played again from its start, the clip blends in again rather than jumping.
  engine.RunFrames(30);
  animator->Play("Crawl");
  engine.RunFrames(1);
  EXPECT_LT(animation().blendWeight(), 1.0f);

  // With the game stood still (time scale 0) nothing moves.
  engine.RunFrames(30);
  const FigurePose held = animation().pose();
  engine.RunFrames(10, 0.0f);
  EXPECT_EQ(animation().pose(), held);
}

// Headless nobody looks at a figure: one looked at only now and then shows, when it is looked
// at, the very pose of one looked at every frame, through blends, replays and pauses.
TEST_F(FigureRigTest, AFigureLookedAtLateShowsThePoseOfOneLookedAtEveryFrame) {
  hr::SceneObject& twin = engine.CreateSceneObject("Twin");
  twin.SetActive(false);
  hr::AnimationController& twinAnimator = twin.Add<hr::AnimationController>();
  FigureAnimation& eye =
      *FigureRig::Build(twin, "Twin", std::make_shared<hr::Material>("Twin")).animation;
  twin.SetActive(true);
  engine.RunFrames(1);
  const hr::Transform& knee = engine.Find("BodyKneeL")->transform();
  const hr::Transform& twinKnee = engine.Find("TwinKneeL")->transform();
  const hr::Transform& hips = engine.Find("BodyHips")->transform();
  const hr::Transform& twinHips = engine.Find("TwinHips")->transform();
  const glm::quat stood = knee.localRotation();
  struct Step {
    const char* fire;  // nullptr: none
    int frames;
    float frameTime;
  };
  const Step steps[] = {{nullptr, 7, hr::Time::kFixedStep},  {"Running0", 5, hr::Time::kFixedStep},
                        {"Crawl", 3, hr::Time::kFixedStep},  {nullptr, 4, 0.0f},
                        {"Crawl", 20, hr::Time::kFixedStep}, {"Climb", 2, 0.1f}};
  for (const Step& step : steps) {
    if (step.fire) {
      animator->Fire(step.fire);
      twinAnimator.Fire(step.fire);
    }
    for (int i = 0; i < step.frames; ++i) {
      engine.RunFrames(1, step.frameTime);
      eye.OnSettleLook();
    }
  }
  EXPECT_EQ(knee.localRotation(), stood) << "nobody looked yet";
  engine.looks().Settle();
  const glm::quat a = knee.localRotation(), b = twinKnee.localRotation();
  const glm::vec3 p = hips.localPosition(), q = twinHips.localPosition();
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_EQ(std::memcmp(&p, &q, sizeof p), 0);
  EXPECT_EQ(animation().pose(), eye.pose());
}

TEST_F(FigureRigTest, StandsOnItsFeetAndHangsOffTheGround) {
  struct Case {
    const char* trigger;
    float lowest, highest;  // of the lower foot over a loop, metres above the soles' ground
  };
  const Case cases[] = {{"Idle", -0.02f, 0.06f},
                        {"Sneak", -0.05f, 0.1f},
                        {"LeftCoverSneak", -0.05f, 0.1f},
                        {"Running0", -0.1f, 0.2f},
                        {"Climb", -0.1f, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    animator->Fire(c.trigger);
    engine.RunFrames(15);  // past the blend
    float lowest = 1e9f;
    for (int frame = 0; frame < 60; ++frame, engine.RunFrames(1))
      lowest = std::min(lowest, LowestFoot());
    EXPECT_GE(lowest, c.lowest);
    EXPECT_LE(lowest, c.highest);
  }
  animator->Fire("Hang");
  animator->SetBool("OnGround", false);
  engine.RunFrames(30);
  EXPECT_EQ(animation().state(), S::Hang);
  EXPECT_GT(LowestFoot(), 0.2f) << "off the ground, from the rope";
}

TEST_F(FigureRigTest, EveryPartWearsTheTorsosOwnMaterial) {
  ASSERT_NE(built.torso, nullptr);
  EXPECT_GE(built.worn.size(), 10u);
  EXPECT_LE(built.worn.size() + 1, 14u) << "a handful of instances a figure";
  EXPECT_TRUE(built.torso->OwnsMaterial(0));
  auto skin = std::make_shared<hr::Texture2D>(2, 2, "Skin_7");
  built.torso->material().setMainTexture(skin);
  for (const hr::MeshRenderer* part : built.worn) {
    EXPECT_EQ(part->sharedMaterial().get(), &built.torso->material()) << part->sceneObject().name();
    EXPECT_EQ(part->sharedMaterial()->mainTexture(), skin);
  }
  EXPECT_NE(built.face->sharedMaterial().get(), &built.torso->material());
  // The first skinned renderer under the body is the torso: what a skin change looks for.
  EXPECT_EQ(body->FindInChildren<hr::SkinnedMeshRenderer>(true), built.torso);
}

}  // namespace
}  // namespace gameplay_test
