// SPDX-License-Identifier: MIT
#include "gameplay/figure/FigureRig.h"

#include <array>

#include "gameplay/figure/FigureAnimation.h"
#include "gameplay/figure/FigurePoses.h"
#include "platform/engine/AnimationController.h"
#include "platform/engine/Engine.h"

namespace {

using J = FigureJoint;

// Where each joint sits on its parent, in metres, for a person 1.85 tall.
struct JointPlace {
  J joint;
  J parent;  // the hips hang from the body itself
  const char* name;
  glm::vec3 at;
};
// Parents must come before their children, since Build looks each parent up among the joints
// already made, and the hips must stay first because their place also becomes hipsRest. With
// straight legs the knee is at 0.9 + 0.02 - 0.04 - 0.42 = 0.46 above the ground; the foot's centre
// is 0.42 lower and its half height is 0.04, so the sole is at 0.
constexpr std::array<JointPlace, FigurePose::kJointCount> kJoints{{
    {J::Hips, J::Hips, "Hips", {0.0f, 0.02f, 0.0f}},
    {J::Spine, J::Hips, "Spine", {0.0f, 0.08f, 0.0f}},
    {J::Neck, J::Spine, "Neck", {0.0f, 0.56f, 0.0f}},
    {J::ShoulderL, J::Spine, "ShoulderL", {-0.23f, 0.5f, 0.0f}},
    {J::ElbowL, J::ShoulderL, "ElbowL", {0.0f, -0.3f, 0.0f}},
    {J::ShoulderR, J::Spine, "ShoulderR", {0.23f, 0.5f, 0.0f}},
    {J::ElbowR, J::ShoulderR, "ElbowR", {0.0f, -0.3f, 0.0f}},
    {J::HipL, J::Hips, "HipL", {-0.1f, -0.04f, 0.0f}},
    {J::KneeL, J::HipL, "KneeL", {0.0f, -0.42f, 0.0f}},
    {J::HipR, J::Hips, "HipR", {0.1f, -0.04f, 0.0f}},
    {J::KneeR, J::HipR, "KneeR", {0.0f, -0.42f, 0.0f}},
}};

// A part on a joint. A capsule keeps a round cross-section of its narrower side, so a torso is
// a round capsule widened by its scale; drawn as a box it comes out the same size.
struct PartShape {
  J joint;
  const char* name;
  hr::MeshShape shape;
  glm::vec3 size;
  glm::vec3 at;
  // Multiplies size: the torso's 0.26 cross-section becomes about 0.35 wide and 0.22 deep, while
  // its height stays 0.6.
  glm::vec3 scale{1.0f};
};
// The torso must stay first: Build makes the first entry the skinned one and takes the material
// for all later entries from it.
constexpr std::array<PartShape, 13> kWorn{{
    {J::Spine,
     "Torso",
     hr::MeshShape::Capsule,
     {0.26f, 0.6f, 0.26f},
     {0.0f, 0.3f, 0.0f},
     {1.35f, 1.0f, 0.85f}},
    {J::Hips, "Pelvis", hr::MeshShape::Box, {0.32f, 0.18f, 0.2f}, {0.0f, 0.0f, 0.0f}},
    {J::Neck, "Head", hr::MeshShape::Sphere, {0.27f, 0.29f, 0.27f}, {0.0f, 0.16f, 0.0f}},
    {J::ShoulderL,
     "UpperArmL",
     hr::MeshShape::Capsule,
     {0.11f, 0.34f, 0.11f},
     {0.0f, -0.14f, 0.0f}},
    {J::ElbowL, "LowerArmL", hr::MeshShape::Capsule, {0.1f, 0.34f, 0.1f}, {0.0f, -0.15f, 0.0f}},
    {J::ShoulderR,
     "UpperArmR",
     hr::MeshShape::Capsule,
     {0.11f, 0.34f, 0.11f},
     {0.0f, -0.14f, 0.0f}},
    {J::ElbowR, "LowerArmR", hr::MeshShape::Capsule, {0.1f, 0.34f, 0.1f}, {0.0f, -0.15f, 0.0f}},
    {J::HipL, "UpperLegL", hr::MeshShape::Capsule, {0.15f, 0.46f, 0.15f}, {0.0f, -0.2f, 0.0f}},
    {J::KneeL, "LowerLegL", hr::MeshShape::Capsule, {0.13f, 0.44f, 0.13f}, {0.0f, -0.2f, 0.0f}},
    {J::KneeL, "FootL", hr::MeshShape::Box, {0.12f, 0.08f, 0.25f}, {0.0f, -0.42f, 0.05f}},
    {J::HipR, "UpperLegR", hr::MeshShape::Capsule, {0.15f, 0.46f, 0.15f}, {0.0f, -0.2f, 0.0f}},
    {J::KneeR, "LowerLegR", hr::MeshShape::Capsule, {0.13f, 0.44f, 0.13f}, {0.0f, -0.2f, 0.0f}},
    {J::KneeR, "FootR", hr::MeshShape::Box, {0.12f, 0.08f, 0.25f}, {0.0f, -0.42f, 0.05f}},
}};
// Across the eyes, where the hood is open.
constexpr PartShape kFace{
    J::Neck, "Face", hr::MeshShape::Box, {0.17f, 0.075f, 0.07f}, {0.0f, 0.175f, 0.1f}};
constexpr hr::Color kSkinTone{0.96f, 0.78f, 0.64f, 1.0f};

hr::MeshRenderer& AddPart(hr::Engine& engine, const PartShape& part, const std::string& prefix,
                          hr::SceneObject& joint, bool skinned) {
  hr::SceneObject& object = engine.CreateSceneObject(prefix + part.name, &joint.transform());
  object.transform().setLocalPosition(part.at);
  // The scale goes on the part, not on the joint, so it does not stretch the joints and parts
  // further down the limb.
  object.transform().setLocalScale(part.scale);
  hr::MeshRenderer& renderer =
      skinned ? object.Add<hr::SkinnedMeshRenderer>() : object.Add<hr::MeshRenderer>();
  renderer.shape = part.shape;
  renderer.size = part.size;
  return renderer;
}

}  // namespace

// Makes the joints first, then hangs the parts on them, and last adds the animation that turns
// them. A controller has to be on the body before this call; without one the animation's OnFrame
// returns early and the figure keeps the idle pose applied here.
FigureRig::Built FigureRig::Build(hr::SceneObject& body, const std::string& prefix,
                                  std::shared_ptr<hr::Material> outfit) {
  hr::Engine& engine = body.engine();
  std::array<hr::SceneObject*, FigurePose::kJointCount> joints{};
  for (const JointPlace& place : kJoints) {
    // The hips are listed as their own parent only to fill the field; this test keeps that entry
    // from being looked up before it exists.
    hr::Transform& parent = place.joint == J::Hips
                                ? body.transform()
                                : joints[static_cast<std::size_t>(place.parent)]->transform();
    hr::SceneObject& joint = engine.CreateSceneObject(prefix + place.name, &parent);
    joint.transform().setLocalPosition(place.at);
    joints[static_cast<std::size_t>(place.joint)] = &joint;
  }

  Built built;
  for (const PartShape& part : kWorn) {
    hr::SceneObject& joint = *joints[static_cast<std::size_t>(part.joint)];
    // The list is empty only for the first part, so the torso alone gets a skinned renderer.
    hr::MeshRenderer& renderer = AddPart(engine, part, prefix, joint, built.worn.empty());
    if (built.worn.empty()) {
      // The cast holds because AddPart was told to make a skinned renderer under the same
      // condition.
      built.torso = static_cast<hr::SkinnedMeshRenderer*>(&renderer);
      // The outfit is moved away here, so this branch must run just once; the push_back below sees
      // to that.
      renderer.setSharedMaterial(std::move(outfit));
      renderer.material();  // the torso's own instance, made now so the others can share it
    } else {
      renderer.setSharedMaterial(built.torso->sharedMaterial());
    }
    built.worn.push_back(&renderer);
  }
  // The face stays out of the worn list, so dressing the figure leaves it alone. Its front lies at
  // 0.1 + 0.035 = 0.135 from the neck's axis, level with the foremost point of the head, and its
  // corners stand proud of the curve.
  built.face =
      &AddPart(engine, kFace, prefix, *joints[static_cast<std::size_t>(kFace.joint)], false);
  auto skin = std::make_shared<hr::Material>(prefix + "Face");
  skin->setColor(kSkinTone);
  built.face->setSharedMaterial(std::move(skin));

  FigureAnimation& animation = body.Add<FigureAnimation>();
  if (hr::AnimationController* controller = body.Get<hr::AnimationController>())
    animation.animator = hr::Ref<hr::AnimationController>(*controller);
  for (std::size_t i = 0; i < joints.size(); ++i)
    animation.joints[i] = hr::Ref<hr::SceneObject>(*joints[i]);
  // The joints and the rest place must be set before Apply, which skips empty joints and puts the
  // hips at hipsRest plus the pose's offset; with the default zero they would sit 0.02 too low.
  animation.hipsRest = kJoints[0].at;
  animation.Apply(FigurePoses::Sample(FigureState::Idle, 0.0f));
  built.animation = &animation;
  return built;
}
