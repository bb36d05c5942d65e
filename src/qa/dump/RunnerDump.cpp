// SPDX-License-Identifier: MIT
// The dump's "runner" section.
#include "qa/DumpSections.h"

#include "gameplay/SimpleRunnerControl.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"

namespace qa::dump {
namespace {

// The name of the texture the runner's body wears (its skin), null without one.
Json SkinOf(const SimpleRunnerControl& runner) {
  // Renderer, material and texture may each be missing; a null at one step makes the later ones
  // null too, so the chain ends in a null skin.
  const hr::SkinnedMeshRenderer* body = runner.meshRenderer.get();
  // With nullptr as one branch the conditional yields a temporary; binding it to a const reference
  // keeps it alive until the function returns.
  const auto& material = body ? body->sharedMaterial() : nullptr;
  const auto& texture = material ? material->mainTexture() : nullptr;
  return texture ? Json(texture->name()) : Json(nullptr);
}

// These keys are what a script's paths match, letter for letter: "runner.position.0" goes through
// "position" to its first element, and a renamed key makes StateDump::At return nullptr.
Json RunnerOf(const SimpleRunnerControl& runner) {
  return {{"MoveDirection", Vec(runner.MoveDirection)},
          {"BasicSpeed", Num(runner.BasicSpeed)},
          {"SpeedRatio", Num(runner.SpeedRatio)},
          {"SpeedBouns", Num(runner.SpeedBouns)},
          {"isInGame", runner.isInGame},
          {"IsRun", runner.IsRun},
          {"IsLock", runner.IsLock},
          {"PerfectCountdown", Num(runner.PerfectCountdown)},
          {"NeedChange", runner.NeedChange},
          {"AimType", WalkTypeName(runner.AimType)},
          {"NowType", WalkTypeName(runner.NowType)},
          {"Speed", Num(runner.Speed())},
          {"NeedHint", runner.needHint()},
          {"position", Vec(runner.transform().position())},
          {"active", runner.sceneObject().isShown()},
          {"dust", ActiveOf(runner.dust)},
          {"tailing", ActiveOf(runner.tailing)},
          {"skin", SkinOf(runner)},
          {"animator", AnimatorOf(runner.bodyAnimator())}};
}

}  // namespace

// The session gives the runner as a reference, so the section itself is not null.
Json Runner(SessionView& session) {
  return RunnerOf(session.runner());
}

}  // namespace qa::dump
