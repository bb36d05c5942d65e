// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Material.h"
#include "platform/render/MaterialSurface.h"
#include "platform/render/OccluderFade.h"

namespace hr {
namespace {

// The game's run view, simplified: the eye 8 m behind and 4 m above the runner, a lane to the
// side, looking at a point 1 m up the runner's body.
constexpr glm::vec3 kEye{-8.0f, 5.0f, 2.0f};
constexpr glm::vec3 kRunner{0.0f, 0.9f, 0.0f};

struct Shape {
  const char* name;
  glm::vec3 centre;
  glm::vec3 size;
  bool hides;
};

glm::mat4 ModelOf(const Shape& shape) {
  return glm::scale(glm::translate(glm::mat4(1.0f), shape.centre), shape.size);
}

float RadiusOf(const Shape& shape) {
  return 0.5f * (shape.size.x + shape.size.y + shape.size.z);
}

class OccluderFadeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(OccluderFadeTest, OnlyWhatStandsInTheWayFades) {
  const Shape& shape = GetParam();
  const std::vector<glm::vec3> targets{kRunner};
  EXPECT_EQ(OccluderFade::Hides(ModelOf(shape), shape.centre, RadiusOf(shape), kEye, targets),
            shape.hides);
}

INSTANTIATE_TEST_SUITE_P(
    RunView, OccluderFadeTest,
    ::testing::Values(
        // A tower of the next lane right on the line from the camera to the runner.
        Shape{"TowerOnTheSightLine", {-4.0f, 3.0f, 1.0f}, {0.8f, 6.0f, 0.8f}, true},
        // The same tower a lane further out: beside the line, not on it.
        Shape{"TowerBesideTheLine", {-4.0f, 3.0f, 4.5f}, {0.8f, 6.0f, 0.8f}, false},
        // Beyond the runner: it cannot stand between.
        Shape{"TowerBeyond", {4.0f, 3.0f, 1.0f}, {0.8f, 6.0f, 0.8f}, false},
        // The ground the runner stands on and the rails beside it stay solid.
        Shape{"Ground", {0.0f, -0.25f, 0.0f}, {20.0f, 0.5f, 3.0f}, false},
        Shape{"Rail", {0.0f, 0.6f, -1.3f}, {18.0f, 1.2f, 0.15f}, false},
        // A beam just in front of the runner's chest: within the margin kept round it.
        Shape{"BeamAtTheRunner", {-0.4f, 1.15f, 0.0f}, {0.06f, 0.06f, 2.6f}, false},
        // Something brushing the lens, though off every line.
        Shape{"RightAtTheLens", {-7.5f, 5.0f, 3.0f}, {0.5f, 0.5f, 0.5f}, true},
        // Flat: no volume, nothing to hide with.
        Shape{"Flat", {-4.0f, 3.0f, 1.0f}, {0.8f, 0.0f, 0.8f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OccluderSilhouetteTest, AWhollyNearerShapeOverTheSubjectCoversItAndOnlyThen) {
  const glm::mat4 view = glm::lookAt(kEye, kRunner, glm::vec3(0, 1, 0));
  const glm::mat4 viewProjection =
      glm::perspective(glm::radians(60.0f), 0.5625f, 0.1f, 500.0f) * view;
  const glm::mat4 runner = glm::scale(glm::translate(glm::mat4(1.0f), kRunner), {0.6f, 1.8f, 0.6f});
  const OccluderFade::Silhouette subject = OccluderFade::SilhouetteOf(runner, viewProjection);
  ASSERT_TRUE(subject.seen);
  const auto box = [](glm::vec3 at, glm::vec3 size) {
    return glm::scale(glm::translate(glm::mat4(1.0f), at), size);
  };
  // Halfway along, big enough to cover the runner's edge though the line to its middle is clear.
  EXPECT_TRUE(
      OccluderFade::Covers(box({-4.0f, 1.5f, 0.9f}, {1.4f, 3.0f, 0.8f}), viewProjection, subject));
  EXPECT_FALSE(
      OccluderFade::Covers(box({-4.0f, 1.5f, 4.0f}, {1.4f, 3.0f, 0.8f}), viewProjection, subject))
      << "off to the side in the picture";
  EXPECT_FALSE(
      OccluderFade::Covers(box({-0.5f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}), viewProjection, subject))
      << "reaches past the runner: beside it, not in front";
  EXPECT_FALSE(
      OccluderFade::Covers(box({-8.0f, 0.0f, 2.0f}, {4.0f, 0.5f, 4.0f}), viewProjection, subject))
      << "under the camera, reaching behind it";
}

TEST(OccluderFadeStepTest, FadesDownToItsFloorAndBackUpOverItsTime) {
  float opacity = 1.0f;
  opacity = OccluderFade::Step(opacity, true, OccluderFade::kFadeSeconds / 2.0f);
  EXPECT_NEAR(opacity, (1.0f + OccluderFade::kFadedOpacity) / 2.0f, 1e-5f);
  opacity = OccluderFade::Step(opacity, true, 10.0f);
  EXPECT_FLOAT_EQ(opacity, OccluderFade::kFadedOpacity);
  opacity = OccluderFade::Step(opacity, false, OccluderFade::kFadeSeconds);
  EXPECT_FLOAT_EQ(opacity, 1.0f);
  EXPECT_FLOAT_EQ(OccluderFade::Step(opacity, false, 1.0f), 1.0f);
}

TEST(MaterialSurfaceTest, AnEmissionColourGlowsUnlitAndItsAlphaBlends) {
  Material lit;
  lit.setColor({0.2f, 0.4f, 0.6f, 1.0f});
  const MaterialSurface plain = MaterialSurface::Of(&lit);
  EXPECT_FALSE(plain.unlit);
  EXPECT_FALSE(plain.blended);
  EXPECT_EQ(plain.color, lit.color());

  Material strip;
  strip.setColor({1.0f, 1.0f, 1.0f, 1.0f});
  strip.SetColor("_EmissionColor", {0.1f, 0.9f, 0.3f, 0.6f});
  const MaterialSurface glow = MaterialSurface::Of(&strip);
  EXPECT_TRUE(glow.unlit);
  EXPECT_TRUE(glow.blended) << "an alpha below 1 blends";
  EXPECT_EQ(glow.color, strip.GetColor("_EmissionColor")) << "drawn in the emission colour";

  lit.SetColor("_SpecColor", {0.8f, 0.8f, 0.8f, 1.0f});
  EXPECT_FLOAT_EQ(MaterialSurface::Of(&lit).specular, 0.8f);
  EXPECT_FALSE(MaterialSurface::Of(nullptr).unlit);
}

}  // namespace
}  // namespace hr
