// SPDX-License-Identifier: MIT
#include "content/CutSceneBuilder.h"

#include <vector>

#include "content/CutSceneMaker.h"
#include "content/MaterialLibrary.h"
#include "gameplay/figure/FigureRig.h"
#include "platform/engine/AnimationController.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"

void CutSceneBuilder::Build(const CutScenePlan& plan, hr::SceneObject& piece,
                            hr::SceneObject& finishLine) {
  std::vector<hr::SceneObject*> actors;
  for (const CutSceneActor& actor : plan.actors) actors.push_back(&Actor(actor, piece));
  for (const CutSceneVolume& volume : plan.ends) EndVolume(volume, piece);
  if (maker_) maker_->Make(finishLine, plan, actors);
}

hr::SceneObject& CutSceneBuilder::Actor(const CutSceneActor& actor, hr::SceneObject& piece) {
  hr::SceneObject& object = engine_.CreateSceneObject(actor.name, &piece.transform());
  object.transform().setLocalPosition(actor.position);
  object.transform().setLocalEulerAngles(actor.rotation);
  auto& body = object.Add<hr::Collider>();
  body.center = kBodyCenter;
  body.size = kBodySize;
  body.isBody = true;
  body.isTrigger = false;
  // Every body is swept against every volume on every frame of the run, and the cast only
  // stands there until its scene: its actor switches the body on when it starts to walk.
  body.setEnabled(false);
  // A person like the runners, in the actor's colour, acting out the states its script plays.
  hr::SceneObject& figure = engine_.CreateSceneObject("Body", &object.transform());
  figure.transform().setLocalPosition(kBodyCenter);
  figure.Add<hr::AnimationController>();
  FigureRig::Build(figure, actor.name, materials_.Get(actor.material, actor.color));
  return object;
}

void CutSceneBuilder::EndVolume(const CutSceneVolume& volume, hr::SceneObject& piece) {
  hr::SceneObject& object = engine_.CreateSceneObject(kEndTag, &piece.transform());
  object.setTag(kEndTag);
  object.transform().setLocalPosition(volume.position);
  auto& trigger = object.Add<hr::Collider>();
  trigger.center = volume.center;
  trigger.size = volume.size;
  trigger.isTrigger = true;
}
