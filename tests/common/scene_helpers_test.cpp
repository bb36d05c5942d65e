// SPDX-License-Identifier: MIT
// The components that scenes attach where they like: the spinner and the keep-alive marker.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "common/DontDestroyScript.h"
#include "common/Rotate.h"
#include "platform/engine/Engine.h"

namespace common_test {
namespace {

TEST(RotateTest, TurnsAboutItsOwnAxesAtTheRateTimesTheSpeed) {
  hr::Engine engine;
  hr::SceneObject& object = engine.CreateSceneObject("spinner");
  // Turning the object on its side makes its own up axis differ from the world's, so a spin about
  // the wrong axis would show.
  object.transform().setEulerAngles({0.0f, 0.0f, 90.0f});  // lying on its side
  const glm::quat lying = object.transform().rotation();
  Rotate& spinner = object.Add<Rotate>();
  spinner.eulerAngles = {0.0f, 90.0f, 0.0f};
  spinner.speed = 2.0f;
  // 90 degrees a second times speed 2 over half a second gives 90 degrees.
  engine.RunFrames(30);  // half a second
  // Multiplying on the right turns about the object's own axes; on the left it would turn about
  // the world's.
  const glm::quat expected = lying * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // A quaternion and its negative describe the same rotation, so the absolute value is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(object.transform().rotation(), expected)), 1.0f, 1e-5f);
  engine.RunFrames(30);
  EXPECT_NEAR(glm::distance(object.transform().forward(), -(lying * glm::vec3(0, 0, 1))), 0.0f,
              1e-4f)
      << "180 degrees a second about its own up, which points sideways";
}

TEST(DontDestroyScriptTest, OneMarkerLivesOnAndASecondRemovesItsObject) {
  hr::Engine engine;
  hr::SceneObject& first = engine.CreateSceneObject("first");
  const DontDestroyScript& kept = first.Add<DontDestroyScript>();
  EXPECT_EQ(DontDestroyScript::Instance.get(), &kept);
  EXPECT_TRUE(first.keptAcrossScenes());

  // A Ref tests false once its object is destroyed, where a plain reference would dangle.
  const hr::Ref<hr::SceneObject> second(engine.CreateSceneObject("second"));
  second->Add<DontDestroyScript>();
  engine.Tick();
  EXPECT_FALSE(second) << "gone by the end of its first frame";
  EXPECT_EQ(DontDestroyScript::Instance.get(), &kept);

  engine.LoadScene("Other");
  EXPECT_EQ(engine.Find("first"), &first);
  engine.DestroyNow(first);
  // Destroying the first marker must free Instance, or this one would count as a duplicate.
  const DontDestroyScript& next = engine.CreateSceneObject("next").Add<DontDestroyScript>();
  EXPECT_EQ(DontDestroyScript::Instance.get(), &next)
      << "once the first is gone, a new one may live";
}

}  // namespace
}  // namespace common_test
