// SPDX-License-Identifier: MIT
#include "gameplay/ReadyZoneStrip.h"

#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "gameplay/FakeRunner.h"
#include "gameplay/ReadyZone.h"
#include "gameplay/ReadyZoneStripQueue.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialSurface.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Assets.h"

namespace {

constexpr const char* kEmission = "_EmissionColor";
constexpr float kIconDepth = 0.01f;  // metres: a quad, drawn as the thinnest box where boxes rule
constexpr float kIconWhitening = 0.5f;  // how far the icon's tint leans to white: it must read

glm::vec3 Divide(glm::vec3 size, glm::vec3 scale) {
  auto safe = [](float s) { return std::abs(s) > 1e-6f ? s : 1.0f; };
  return {size.x / safe(scale.x), size.y / safe(scale.y), size.z / safe(scale.z)};
}

std::shared_ptr<hr::Material> GlowMaterial(const char* name, hr::Color color,
                                           const char* shader = "Standard") {
  auto material = std::make_shared<hr::Material>(name, shader);
  material->SetColor("_Color", color);
  material->SetColor(kEmission, color);
  return material;
}

// Opaque, but cut out: the texture's clear texels let the track through, so the pictogram
// shows and not its square, and the signs are drawn with the opaque shapes, a few draws for
// all of them instead of one each among the blended strips.
hr::Color IconTint(hr::Color strip) {
  return {glm::mix(glm::vec3(strip), glm::vec3(1.0f), kIconWhitening), 1.0f};
}

void MakeStrip(ReadyZone& zone, const hr::Collider& volume) {
  hr::Engine& engine = zone.engine();
  const glm::vec3 low = volume.worldMin();
  const glm::vec3 high = volume.worldMax();
  const glm::vec3 centre{(low.x + high.x) / 2.0f,
                         low.y + ReadyZoneStrip::kLift + ReadyZoneStrip::kThickness / 2.0f,
                         (low.z + high.z) / 2.0f};
  // The volume is axis-aligned whatever the piece's turn, so the strip is too.
  hr::SceneObject& object = engine.CreateSceneObject(ReadyZoneStrip::kStripName, &zone.transform());
  object.transform().setPosition(centre);
  object.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  const glm::vec3 scale = object.transform().lossyScale();
  auto& strip = object.Add<hr::MeshRenderer>();
  strip.shape = hr::MeshShape::Box;
  strip.size = Divide({high.x - low.x, ReadyZoneStrip::kThickness, high.z - low.z}, scale);
  strip.setSharedMaterial(GlowMaterial(ReadyZoneStrip::kStripName, ReadyZoneStrip::kWaitingColor));

  // Over the strip's start, above a runner's head, leaning back to face the camera behind.
  hr::SceneObject& sign = engine.CreateSceneObject(ReadyZoneStrip::kIconName, &object.transform());
  sign.transform().setPosition({low.x, low.y + ReadyZoneStrip::kIconHeight, centre.z});
  sign.transform().setLocalEulerAngles({ReadyZoneStrip::kIconTilt, 90.0f, 0.0f});
  auto& icon = sign.Add<hr::MeshRenderer>();
  icon.shape = hr::MeshShape::Quad;
  icon.size = Divide({ReadyZoneStrip::kIconSize, ReadyZoneStrip::kIconSize, kIconDepth},
                     sign.transform().lossyScale());
  auto face = GlowMaterial(ReadyZoneStrip::kIconName, IconTint(ReadyZoneStrip::kWaitingColor),
                           hr::MaterialSurface::kCutoutShader);
  face->setMainTexture(
      hr::Assets::Load<hr::Texture2D>("Texture/" + std::string(WalkTypeName(zone.type))));
  icon.setSharedMaterial(std::move(face));

  auto& marker = object.Add<ReadyZoneStrip>();
  marker.zone = hr::Ref<ReadyZone>(zone);
  marker.strip = hr::Ref<hr::MeshRenderer>(strip);
  marker.icon = hr::Ref<hr::MeshRenderer>(icon);
}

}  // namespace

void ReadyZoneStrip::Decorate(hr::SceneObject& piece) {
  if (!Enabled) return;
  for (ReadyZone* zone : piece.FindAllInChildren<ReadyZone>(true)) {
    if (zone->sceneObject().FindChild(kStripName)) continue;
    if (const hr::Collider* volume = zone->sceneObject().Get<hr::Collider>())
      MakeStrip(*zone, *volume);
  }
}

std::string_view ReadyZoneStrip::StateName(State state) {
  switch (state) {
    case State::Waiting:
      return "waiting";
    case State::Inside:
      return "inside";
    case State::Done:
      return "done";
    case State::Stopped:
      return "stopped";
  }
  return "waiting";
}

WalkType ReadyZoneStrip::mode() const {
  const ReadyZone* z = zone.get();
  return z ? z->type : WalkType::Idle;
}

bool ReadyZoneStrip::onRivalLane() const {
  return started() ? rivalLane_ : OnCopiedTrack();
}

bool ReadyZoneStrip::OnCopiedTrack() const {
  const TestControl* level = TestControl::Instance.get();
  const hr::SceneObject* copy = level ? level->fakeMap() : nullptr;
  return copy && transform().IsChildOf(copy->transform());
}

glm::vec3 ReadyZoneStrip::center() const {
  return transform().position();
}

glm::vec3 ReadyZoneStrip::size() const {
  const hr::MeshRenderer* box = strip.get();
  if (!box) return glm::vec3(0.0f);
  const glm::vec3 scale = box->transform().lossyScale();
  return box->size * glm::abs(scale);
}

void ReadyZoneStrip::OnFirstFrame() {
  rivalLane_ = OnCopiedTrack();
  // The zone stays where its piece was placed: its span along the track is read once.
  if (const ReadyZone* z = zone.get())
    if (const auto* volume = z->sceneObject().Get<hr::Collider>()) {
      spanStart_ = volume->worldMin().x;
      spanEnd_ = volume->worldMax().x;
    }
  const TestControl* level = TestControl::Instance.get();
  const SimpleRunnerControl* runner = level ? level->Runner.get() : nullptr;
  if (!runner) runner = SimpleRunnerControl::Instance.get();
  if (rivalLane_ && runner) {
    rival_ = runner->fakeRunner;
  } else if (runner) {
    runner_ = hr::Ref<SimpleRunnerControl>(runner);
  }
  const hr::Component* body = rival_.get();
  if (!body) body = runner_.get();
  if (body) body_ = hr::Ref<hr::Collider>(body->sceneObject().Get<hr::Collider>());
  if (hr::MeshRenderer* box = strip.get()) box->material();
  if (hr::MeshRenderer* face = icon.get()) face->material();
  Paint();
  if (auto* queue = sceneObject().FindInParents<ReadyZoneStripQueue>()) queue->Hold(*this);
}

bool ReadyZoneStrip::RunnerNear() const {
  const Lane lane = LaneRunner();
  return !lane.found || lane.bodyMax >= spanStart_ - kWakeAhead;
}

void ReadyZoneStrip::OnFrame() {
  // Done stays done until the track goes: nothing left to follow.
  if (state_ == State::Done) {
    setFrameCalls(false);
    return;
  }
  const Lane lane = LaneRunner();
  if (lane.found) state_ = Next(lane);
  if (state_ == State::Stopped)
    pulse_ += hr::Time::frameTime();
  else
    pulse_ = 0.0f;
  Paint();
  if (state_ == State::Done) setFrameCalls(false);
}

void ReadyZoneStrip::VisitRefs(const hr::RefVisitor& visit) {
  visit(zone);
  visit(strip);
  visit(icon);
}

ReadyZoneStrip::Lane ReadyZoneStrip::LaneRunner() const {
  Lane lane;
  const hr::Component* body = nullptr;
  if (const FakeRunner* rival = rival_.get()) {
    body = rival;
    lane.running = rival->IsRun;
    lane.now = rival->NowType;
  } else if (const SimpleRunnerControl* runner = runner_.get()) {
    body = runner;
    lane.running = runner->IsRun;
    lane.now = runner->NowType;
  } else {
    return lane;
  }
  lane.found = true;
  if (const hr::Collider* collider = body_.get()) {
    const float middle = collider->worldCenter().x;
    const float half = collider->worldExtents().x;
    lane.bodyMin = middle - half;
    lane.bodyMax = middle + half;
  } else {
    lane.bodyMin = lane.bodyMax = body->transform().position().x;
  }
  return lane;
}

ReadyZoneStrip::State ReadyZoneStrip::Next(const Lane& lane) const {
  // The runner's body against the volume along the track, as the trigger sees it.
  const bool reached = lane.bodyMax >= spanStart_;
  const bool left = lane.bodyMin > spanEnd_;
  if (!reached) return State::Waiting;
  if (lane.now == mode()) return State::Done;
  // A runner that left in the wrong mode stands at the exit until the right press.
  if (left || (lane.running && lane.now == WalkType::Idle)) return State::Stopped;
  return State::Inside;
}

void ReadyZoneStrip::Paint() {
  if (paintedOnce_ && painted_ == state_ && state_ != State::Stopped) return;
  hr::Color color = kWaitingColor;
  switch (state_) {
    case State::Waiting:
      color = kWaitingColor;
      break;
    case State::Inside:
      color = kInsideColor;
      break;
    case State::Done:
      color = kDoneColor;
      break;
    case State::Stopped: {
      // From dim to full and back, kPulseRate times a second.
      const float wave = 0.5f + 0.5f * std::cos(pulse_ * kPulseRate * glm::two_pi<float>());
      color = kStoppedColor;
      color.a = kTranslucent * (0.45f + 0.55f * wave);
      color = {glm::vec3(color) * (0.6f + 0.4f * wave), color.a};
      break;
    }
  }
  if (hr::MeshRenderer* box = strip.get()) {
    hr::Material& material = box->material();
    material.SetColor("_Color", color);
    material.SetColor(kEmission, color);
  }
  if (hr::MeshRenderer* face = icon.get()) {
    // Once the runner is in the mode the icon has said what it had to, and would only stand
    // between the camera and the runner passing under it.
    face->sceneObject().SetActive(state_ != State::Done);
    hr::Material& material = face->material();
    material.SetColor("_Color", IconTint(color));
    material.SetColor(kEmission, IconTint(color));
  }
  painted_ = state_;
  paintedOnce_ = true;
}
