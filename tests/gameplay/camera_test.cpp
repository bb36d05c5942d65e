// SPDX-License-Identifier: MIT
#include "GameplayFixture.h"
#include "gameplay/CameraFollow.h"

namespace gameplay_test {
namespace {

// Drives the camera rig frame by frame and compares the camera's world position with where the
// glide should have brought it. A test boots the scene, names a target with LerpTo and steps a set
// number of frames. HoldCamera takes the camera off its carrier, and the next LerpTo puts it back.
// The last test leaves the rig alone and checks a separate follower with a target of its own.
class CameraTest : public GameplayTest {};

TEST_F(CameraTest, FirstFramePutsTheCameraOnTheStartViewAndTheGlideClosesTwoPercent) {
  Boot();
  // Boot ran the first frame: placed on `start`, then one glide step towards `start` itself.
  EXPECT_NEAR(glm::distance(camera->transform().position(), rig->start->transform().position()),
              0.0f, 1e-4f);
  EXPECT_FALSE(rig->isLerp) << "already there: the glide ends after one step";
  rig->LerpTo(rig->end);
  // Both ends are read before the frame runs, because that frame moves the camera. With 10 units
  // to go, one step covers 0.2 and leaves 9.8.
  const glm::vec3 from = camera->transform().position();
  const glm::vec3 to = rig->end->transform().position();
  Frames(1);
  EXPECT_NEAR(glm::distance(camera->transform().position(), glm::mix(from, to, 0.02f)), 0.0f,
              1e-4f);
  EXPECT_TRUE(rig->isLerp);
  // After 600 steps 0.98^600 of the way is left, about five millionths, so the glide has had ample
  // time to end.
  Frames(600);
  EXPECT_FALSE(rig->isLerp);
  EXPECT_LT(glm::distance(camera->transform().position(), to), 0.05f);
  EXPECT_GT(glm::distance(camera->transform().position(), to), 0.0f) << "it never jumps";
}

TEST_F(CameraTest, RetargetTurnsTheGlideFromWhereTheCameraIs) {
  Boot();
  rig->LerpTo(rig->end);
  Frames(10);
  const glm::vec3 midway = camera->transform().position();
  rig->LerpTo(rig->start);
  Frames(1);
  // The step is measured from the midway point; a glide that remembered its first starting point
  // would miss this.
  const glm::vec3 expected = glm::mix(midway, rig->start->transform().position(), 0.02f);
  EXPECT_NEAR(glm::distance(camera->transform().position(), expected), 0.0f, 1e-4f);
}

TEST_F(CameraTest, AHeldCameraStaysInTheWorldUntilTheNextGlidePutsItBack) {
  Boot();
  // Fetched before the hold, which clears the camera's parent.
  hr::Transform& carrier = *camera->transform().parent();
  rig->LerpTo(rig->end);
  Frames(5);
  const glm::vec3 seen = camera->transform().position();
  rig->HoldCamera();
  EXPECT_EQ(camera->transform().parent(), nullptr);
  EXPECT_FALSE(rig->isLerp) << "a glide would drag it after a viewpoint on the carrier";
  // Turning and moving the carrier would sweep an attached camera along, so an unchanged position
  // shows it is detached.
  carrier.setEulerAngles({0.0f, 180.0f, 0.0f});
  carrier.Translate({3.0f, 0.0f, 0.0f}, hr::Space::World);
  Frames(3);
  EXPECT_NEAR(glm::distance(camera->transform().position(), seen), 0.0f, 1e-5f);

  rig->LerpTo(rig->start);
  EXPECT_EQ(camera->transform().parent(), &carrier);
  EXPECT_NEAR(glm::distance(camera->transform().position(), seen), 0.0f, 1e-4f)
      << "back on its carrier where it stands";
  EXPECT_FALSE(rig->cameraHeld());
  // No frame runs here, so only the parent link can move the camera.
  carrier.Translate({1.0f, 0.0f, 0.0f}, hr::Space::World);
  EXPECT_GT(glm::distance(camera->transform().position(), seen), 0.5f) << "it rides along again";
}

TEST_F(CameraTest, SamePositionDifferentRotationEndsAfterOneFrame) {
  Boot();
  // With no distance to cover, the glide ends on position alone, although 90 degrees of turn
  // remain. A snap would read 90, while two percent of it is 1.8.
  rig->end->transform().setPosition(camera->transform().position());
  rig->end->transform().setEulerAngles({0, 90, 0});
  rig->LerpTo(rig->end);
  Frames(1);
  EXPECT_FALSE(rig->isLerp);
  EXPECT_LT(camera->transform().eulerAngles().y, 5.0f) << "the rotation is not snapped";
}

TEST_F(CameraTest, FollowStopsByItselfWhenTheTargetIsDestroyed) {
  Boot();
  hr::SceneObject& follower = engine.CreateSceneObject("follower");
  CameraFollow& follow = follower.Add<CameraFollow>();
  follow.offset = {0, 2, 0};
  hr::SceneObject& target = engine.CreateSceneObject("target");
  target.transform().setPosition({3, 0, 0});
  // The follower lands on the target plus the offset: (3, 0, 0) and (0, 2, 0) give (3, 2, 0).
  follow.FollowMe(hr::Ref<hr::SceneObject>(target));
  Frames(1);
  EXPECT_EQ(follower.transform().position(), glm::vec3(3, 2, 0));
  EXPECT_TRUE(follow.isFollow(hr::Ref<hr::SceneObject>(target)));
  engine.Destroy(target);
  Frames(2);
  EXPECT_FALSE(follow.following());
}

}  // namespace
}  // namespace gameplay_test
