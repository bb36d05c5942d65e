// SPDX-License-Identifier: MIT
#include "content/CutSceneBuilder.h"

#include <vector>

#include "content/CutSceneMaker.h"
#include "content/MaterialLibrary.h"
#include "gameplay/figure/FigureRig.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"

void CutSceneBuilder::Build(const CutScenePlan& plan, hr::GameObject& piece,
                            hr::GameObject& finishLine) {
  std::vector<hr::GameObject*> actors;
  for (const CutSceneActor& actor : plan.actors) actors.push_back(&Actor(actor, piece));
  for (const CutSceneVolume& volume : plan.ends) EndVolume(volume, piece);
  if (maker_) maker_->Make(finishLine, plan, actors);
}

hr::GameObject& CutSceneBuilder::Actor(const CutSceneActor& actor, hr::GameObject& piece) {
  hr::GameObject& object = engine_.CreateGameObject(actor.name, &piece.transform());
  object.transform().setLocalPosition(actor.position);
  object.transform().setLocalEulerAngles(actor.rotation);
  auto& body = object.AddComponent<hr::Collider>();
  body.center = kBodyCenter;
  body.size = kBodySize;
  body.isBody = true;
  body.isTrigger = false;
  // Every body is swept against every volume on every frame of the run, and the cast only
  // stands there until its scene: its actor switches the body on when it starts to walk.
  body.setEnabled(false);
  // A person like the runners, in the actor's colour, acting out the states its script plays.
  hr::GameObject& figure = engine_.CreateGameObject("Body", &object.transform());
  figure.transform().setLocalPosition(kBodyCenter);
  figure.AddComponent<hr::Animator>();
  FigureRig::Build(figure, actor.name, materials_.Get(actor.material, actor.color));
  return object;
}

void CutSceneBuilder::EndVolume(const CutSceneVolume& volume, hr::GameObject& piece) {
  hr::GameObject& object = engine_.CreateGameObject(kEndTag, &piece.transform());
  object.setTag(kEndTag);
  object.transform().setLocalPosition(volume.position);
  auto& trigger = object.AddComponent<hr::Collider>();
  trigger.center = volume.center;
  trigger.size = volume.size;
  trigger.isTrigger = true;
}
