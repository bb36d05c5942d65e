// SPDX-License-Identifier: MIT
#include "qa/Trace.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>

#include "app/GameSession.h"
#include "gameplay/FakeRunner.h"
#include "gameplay/FinalLine.h"
#include "gameplay/Gold.h"
#include "gameplay/LockZone.h"
#include "gameplay/ReadyZone.h"
#include "gameplay/SectionGround.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/StairChange.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Time.h"
#include "platform/ui/UiSystem.h"

namespace {

constexpr double kTimeScale = 1000.0;  // 10^kTimeDecimals

// "runner", "rival", or the name of whatever else moved into the volume.
std::string Who(const hr::GameObject& body) {
  if (body.GetComponentInParent<SimpleRunnerControl>()) return "runner";
  if (body.GetComponentInParent<FakeRunner>()) return "rival";
  return body.name();
}

// The zone component on a volume, with the mode it names, if any.
void DescribeZone(const hr::GameObject& zone, Trace::Event& event) {
  if (const auto* ready = zone.GetComponent<ReadyZone>()) {
    event["zone"] = "ReadyZone";
    event["mode"] = WalkTypeName(ready->type);
  } else if (const auto* lock = zone.GetComponent<LockZone>()) {
    event["zone"] = "LockZone";
    event["mode"] = WalkTypeName(lock->type);
  } else if (zone.GetComponent<StairChange>()) {
    event["zone"] = "StairChange";
  } else if (zone.GetComponent<FinalLine>()) {
    event["zone"] = "FinalLine";
  } else if (zone.GetComponent<Gold>()) {
    event["zone"] = "Gold";
  } else {
    event["zone"] = zone.name();
  }
}

std::string NameOf(const hr::GameObject* object) {
  return object ? object->name() : std::string();
}

}  // namespace

class Trace::LogTap final : public hr::LogSink {
 public:
  explicit LogTap(Trace& trace) : trace_(trace) {}
  void Write(std::string_view text, bool enabled) override {
    trace_.Emit({{"event", "log"}, {"text", text}, {"enabled", enabled}});
  }

 private:
  Trace& trace_;
};

Trace::Trace(GameSession& session, std::ostream* out)
    : session_(session), out_(out), wasRunning_(session.runner().IsRun) {
  InstallHooks();
}

Trace::~Trace() {
  RemoveHooks();
  if (out_) out_->flush();
}

void Trace::Listen(Listener listener) {
  listeners_.push_back(std::move(listener));
}

void Trace::Emit(Event event) {
  if (out_) *out_ << Line(hr::Time::frameCount(), hr::Time::time(), event) << '\n';
  // A listener may add another; the new one hears the next event.
  const std::size_t count = listeners_.size();
  for (std::size_t i = 0; i < count; ++i) listeners_[i](event);
}

void Trace::EndFrame() {
  const SimpleRunnerControl& runner = session_.runner();
  const TestControl& level = session_.level();
  const bool running = runner.IsRun;
  if (running && !wasRunning_) {
    run_ = {level.NowLevel(), level.ConfigIndex(), hr::Time::time()};
    Emit({{"event", "start"}, {"level", run_.level}, {"recipe", run_.recipe}});
  } else if (!running && wasRunning_) {
    // The runner raises the level only when it reaches the finish first.
    const int now = level.NowLevel();
    Event end{{"event", now > run_.level ? "pass" : "fail"},
              {"level", run_.level},
              {"recipe", run_.recipe},
              {"seconds", Rounded(hr::Time::time() - run_.time)},
              {"coins", level.TempGem}};
    if (now > run_.level) end["next"] = now;
    Emit(std::move(end));
  }
  wasRunning_ = running;
}

std::string Trace::Line(std::int64_t frame, double time, const nlohmann::ordered_json& body) {
  std::string line = fmt::format(R"({{"frame":{},"time":{:.{}f})", frame, time, kTimeDecimals);
  // Log lines carry whatever bytes the game wrote; bad UTF-8 must not end the run.
  const std::string fields =
      body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (body.is_object() && fields.size() > 2)
    line += "," + fields.substr(1);
  else
    line += "}";
  return line;
}

double Trace::Rounded(double seconds) {
  return std::round(seconds * kTimeScale) / kTimeScale;
}

void Trace::InstallHooks() {
  hr::Engine& engine = session_.engine();
  logTap_ = std::make_shared<LogTap>(*this);
  hr::Debug::AddSink(logTap_);
  engine.scheduler().SetInvokeObserver([this](const hr::Component& owner, const std::string& name) {
    Emit({{"event", "invoke"}, {"name", name}, {"object", owner.gameObject().name()}});
  });
  if (auto* physics = engine.Get<hr::Physics>())
    physics->SetContactObserver(
        [this](const hr::Collider& body, const hr::Collider& volume, bool enter) {
          Event event{{"event", "trigger"}};
          DescribeZone(volume.gameObject(), event);
          event["phase"] = enter ? "enter" : "exit";
          event["who"] = Who(body.gameObject());
          if (const auto* piece = volume.gameObject().GetComponentInParent<SectionGround>())
            event["piece"] = piece->gameObject().name();
          Emit(std::move(event));
        });
  if (auto* ui = engine.Get<hr::UiSystem>())
    ui->SetClickObserver([this](const hr::UiSystem::ClickEvent& click) {
      Emit({{"event", "click"},
            {"x", std::lround(click.screen.x)},
            {"y", std::lround(click.screen.y)},
            {"hit", NameOf(click.hit)},
            {"handler", NameOf(click.handler)},
            {"delivered", click.delivered}});
    });
  previousModeHook_ = std::exchange(RunObserver::onModeChange, [this](std::string_view who,
                                                                      WalkType from, WalkType to) {
    Emit({{"event", "mode"}, {"who", who}, {"from", WalkTypeName(from)}, {"to", WalkTypeName(to)}});
  });
  previousPressHook_ = std::exchange(RunObserver::onPress, [this](WalkType pressed, int row) {
    Emit({{"event", "press"}, {"mode", WalkTypeName(pressed)}, {"row", row}});
  });
}

void Trace::RemoveHooks() {
  hr::Engine& engine = session_.engine();
  hr::Debug::RemoveSink(logTap_);
  engine.scheduler().SetInvokeObserver(nullptr);
  if (auto* physics = engine.Get<hr::Physics>()) physics->SetContactObserver(nullptr);
  if (auto* ui = engine.Get<hr::UiSystem>()) ui->SetClickObserver(nullptr);
  RunObserver::onModeChange = std::move(previousModeHook_);
  RunObserver::onPress = std::move(previousPressHook_);
}
