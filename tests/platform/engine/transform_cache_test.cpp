// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"

namespace hr::test {
namespace {

// The world pose by walking up the parents every time, as nothing were cached: what a cached
// read must give, bit for bit.
glm::mat4 WalkedMatrix(const Transform& t) {
  // The order is translate, rotate, scale, so a point is scaled first and moved last. Float
  // products depend on order and grouping, so the bit-for-bit checks hold only while the engine
  // builds its local matrix this same way.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                          glm::mat4_cast(t.localRotation()) *
                          glm::scale(glm::mat4(1.0f), t.localScale());
  // The local matrix is finished before the parent's is multiplied in from the left. Folding the
  // chain in another grouping could change the last bits.
  return t.parent() ? WalkedMatrix(*t.parent()) * local : local;
}
glm::vec3 WalkedPosition(const Transform& t) {
  // Only the parent's matrix is applied, since a transform's own turn and scale do not move its
  // own origin. A root gives back its local position untouched, without a pass through a matrix
  // that might round it.
  return t.parent() ? glm::vec3(WalkedMatrix(*t.parent()) * glm::vec4(t.localPosition(), 1.0f))
                    : t.localPosition();
}
glm::quat WalkedRotation(const Transform& t) {
  // Each level below the root is normalized again, so rounding cannot build up along a deep chain.
  // The root's rotation is returned as it was set.
  return t.parent() ? glm::normalize(WalkedRotation(*t.parent()) * t.localRotation())
                    : t.localRotation();
}
glm::vec3 WalkedScale(const Transform& t) {
  // Scales multiply axis by axis and ignore the turns between levels. Under a turned parent with
  // uneven scale this differs from the true stretch of the matrix.
  return t.parent() ? WalkedScale(*t.parent()) * t.localScale() : t.localScale();
}

template <class T>
bool SameBits(const T& a, const T& b) {
  // This is stricter than ==: 0.0 and -0.0 count as different, while two NaNs with the same bits
  // count as equal. It suits types made of floats without padding, as the glm ones used here are.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct Step {
  const char* name;
  std::function<void(Transform& root, Transform& middle, Transform& leaf, Transform& other)> run;
};

// The steps build on each other: nothing is reset between them, so later ones meet a hierarchy
// already turned, scaled and rearranged. A new step belongs where the state it needs has been
// reached.
TEST(TransformCacheTest, EveryReadAfterAChangeAnywhereAboveEqualsAFreshWalk) {
  Engine engine;
  Transform& root = engine.CreateSceneObject("root").transform();
  Transform& middle = engine.CreateSceneObject("middle", &root).transform();
  Transform& leaf = engine.CreateSceneObject("leaf", &middle).transform();
  Transform& other = engine.CreateSceneObject("other").transform();
  // Offsets away from zero make a turn or scale above show in the positions below. A leaf at its
  // parent's origin would stay put when the parent turns.
  leaf.setLocalPosition({1, 2, 3});
  middle.setLocalPosition({0, 0, 5});
  const Step steps[] = {
      {"root moves",
       [](Transform& r, auto&, auto&, auto&) {
         r.setPosition({10, 0, -3});
       }},
      {"root turns",
       [](Transform& r, auto&, auto&, auto&) {
         r.setEulerAngles({0, 90, 0});
       }},
      {"root grows",
       [](Transform& r, auto&, auto&, auto&) {
         r.setLocalScale({2, 1, 0.5f});
       }},
      {"middle turns locally",
       [](auto&, Transform& m, auto&, auto&) {
         m.setLocalEulerAngles({30, 0, 10});
       }},
      {"middle spins in world space",
       [](auto&, Transform& m, auto&, auto&) {
         m.Rotate({0, 1, 0}, Space::World);
       }},
      {"leaf moves in world space",
       [](auto&, auto&, Transform& l, auto&) {
         l.Translate({0, 0, 1}, Space::World);
       }},
      {"leaf moves under another parent",
       [](auto&, auto&, Transform& l, Transform& o) { l.SetParent(&o); }},
      {"the other parent moves",
       [](auto&, auto&, auto&, Transform& o) {
         o.setPosition({-4, 1, 0});
       }},
      {"the other parent goes under the middle",
       [](auto&, Transform& m, auto&, Transform& o) { o.SetParent(&m, false); }},
      {"root turns again",
       [](Transform& r, auto&, auto&, auto&) {
         r.Rotate({5, 0, 0});
       }},
      {"the same position again",
       [](Transform& r, auto&, auto&, auto&) { r.setLocalPosition(r.localPosition()); }},
  };
  // All four are checked after each step, including those the step does not touch, so a change
  // that disturbs an unrelated transform is caught too.
  const Transform* all[] = {&root, &middle, &leaf, &other};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Read everything first, so that the change meets fresh values it must mark stale.
    for (const Transform* t : all) {
      (void)t->localToWorldMatrix();
      (void)t->position();
      (void)t->rotation();
      (void)t->lossyScale();
      (void)t->InverseTransformPoint({1, 1, 1});
    }
    step.run(root, middle, leaf, other);
    for (const Transform* t : all) {
      SCOPED_TRACE(t->sceneObject().name());
      EXPECT_TRUE(SameBits(t->localToWorldMatrix(), WalkedMatrix(*t)));
      EXPECT_TRUE(SameBits(t->position(), WalkedPosition(*t)));
      EXPECT_TRUE(SameBits(t->rotation(), WalkedRotation(*t)));
      EXPECT_TRUE(SameBits(t->lossyScale(), WalkedScale(*t)));
      // The reference inverts the whole world matrix at once. Undoing the levels one by one would
      // give nearly the same point but not the same bits.
      const glm::vec3 back = glm::vec3(glm::inverse(WalkedMatrix(*t)) * glm::vec4(1, 1, 1, 1));
      EXPECT_TRUE(SameBits(t->InverseTransformPoint({1, 1, 1}), back));
    }
  }
}

TEST(TransformCacheTest, CopiesStartFromTheOriginalsPoseWhereverTheyArePut) {
  Engine engine;
  SceneObject& asset = engine.CreateAsset("piece");
  asset.transform().setLocalEulerAngles({0, 90, 0});
  SceneObject& marker = engine.CreateSceneObject("marker", &asset.transform());
  // The read that follows fills the marker's cached pose at (0, 0, -2). A copy that took over that
  // value would fail the checks below.
  marker.transform().setLocalPosition({2, 0, 0});
  (void)marker.transform().position();
  SceneObject& holder = engine.CreateSceneObject("holder");
  holder.transform().setPosition({100, 0, 0});
  // The position is a world one although a parent is given: the copy stands at x = 5, not at 105
  // under the holder. A 90 degree turn about y takes the marker's (2, 0, 0) to (0, 0, -2), hence
  // (5, 0, -2).
  SceneObject& copy =
      engine.Copy(asset, {5, 0, 0}, asset.transform().rotation(), &holder.transform());
  const Transform& copied = copy.FindChild("marker")->transform();
  EXPECT_TRUE(SameBits(copied.position(), WalkedPosition(copied)));
  EXPECT_NEAR(copied.position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(copied.position().z, -2.0f, 1e-4f);
}

// Reports of the watched objects, by name.
std::vector<std::string> Moved(Engine& engine) {
  // Taking the reports also clears them, so each call tells what happened since the one before.
  // Ids that no longer resolve to an object are left out.
  std::vector<ObjectId> ids;
  engine.TakeMovedTransforms(ids);
  std::vector<std::string> names;
  for (ObjectId id : ids)
    if (auto* object = static_cast<SceneObject*>(Object::Resolve(id)))
      names.push_back(object->name());
  return names;
}

TEST(TransformCacheTest, AWatchedTransformIsReportedOnceWhenItOrAParentMovesButNotWhenItTurns) {
  Engine engine;
  SceneObject& section = engine.CreateSceneObject("section");
  SceneObject& zone = engine.CreateSceneObject("zone", &section.transform());
  SceneObject& unwatched = engine.CreateSceneObject("unwatched", &section.transform());
  zone.transform().Watch();
  (void)zone.transform().position();
  (void)unwatched.transform().position();
  // Reports left from the setup are thrown away here, so the expectations below see just the moves
  // that follow.
  Moved(engine);

  section.transform().setPosition({1, 0, 0});
  section.transform().setPosition({2, 0, 0});
  EXPECT_EQ(Moved(engine), (std::vector<std::string>{"zone"})) << "once until it is read";

  (void)zone.transform().position();
  // The position was read just before, which readies the zone to be reported again. Without that
  // read an empty list would prove nothing about turning.
  zone.transform().Rotate({0, 45, 0});
  EXPECT_TRUE(Moved(engine).empty()) << "its own turn leaves its box where it is";
  // The zone sits at its parent's origin, so this scale does not shift its position. It is
  // reported all the same, because a change above it is enough.
  section.transform().setLocalScale({2, 2, 2});
  EXPECT_EQ(Moved(engine), (std::vector<std::string>{"zone"}));

  (void)zone.transform().lossyScale();
  // The read before this makes the zone fresh, so the silence after the next move comes from
  // Unwatch and not from a report still waiting for a read.
  zone.transform().Unwatch();
  section.transform().setPosition({3, 0, 0});
  EXPECT_TRUE(Moved(engine).empty());
}

}  // namespace
}  // namespace hr::test
