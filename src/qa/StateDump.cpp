// SPDX-License-Identifier: MIT
#include "qa/StateDump.h"

#include <charconv>
#include <cmath>
#include <map>
#include <variant>

#include "app/GameSession.h"
#include "qa/Trace.h"
#include "common/UserDataPrefs.h"
#include "gameplay/FakeRunner.h"
#include "gameplay/GameController.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using Json = StateDump::Json;

double Num(double value) {
  const double scale = std::pow(10.0, StateDump::kDecimals);
  const double rounded = std::round(value * scale) / scale;
  return rounded == 0.0 ? 0.0 : rounded;  // no "-0.0"
}

Json Vec(glm::vec3 v) {
  return Json::array({Num(v.x), Num(v.y), Num(v.z)});
}

Json ActiveOf(const hr::Ref<hr::GameObject>& object) {
  const hr::GameObject* o = object.get();
  return o ? Json(o->activeInHierarchy()) : Json(nullptr);
}

Json AnimatorOf(const hr::Animator* animator) {
  if (!animator) return nullptr;
  Json bools = Json::object();
  for (const auto& [name, value] : animator->bools()) bools[name] = value;
  return {{"state", animator->currentState()},
          {"bools", std::move(bools)},
          {"turn", Num(animator->transform().localEulerAngles().y)}};
}

Json LevelOf(const TestControl& level) {
  Json modes = Json::array();
  for (const WalkType mode : level.WiredModes()) modes.push_back(WalkTypeName(mode));
  Json track = Json::array();
  if (const hr::GameObject* root = level.root())
    for (const auto& child : root->transform().children())
      if (const hr::GameObject* piece = child.get()) track.push_back(piece->name());
  const auto& skybox = hr::RenderSettings::skybox();
  return {{"NowLevel", level.NowLevel()},
          {"SkinId", level.SkinId()},
          {"Gold", level.Gold()},
          {"Progress", level.Progress()},
          {"NowUnlockSkin", level.NowUnlockSkin()},
          {"Config", level.ConfigIndex()},
          {"TempGem", level.TempGem},
          {"IsPlay", level.IsPlay()},
          {"Buttons", std::move(modes)},
          {"skybox", skybox ? Json(skybox->name()) : Json(nullptr)},
          {"LevelLength", Num(level.LevelLength())},
          {"GetPassValue", Num(level.GetPassValue())},
          {"track", std::move(track)}};
}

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
          {"active", runner.gameObject().activeInHierarchy()},
          {"dust", ActiveOf(runner.dust)},
          {"tailing", ActiveOf(runner.tailing)},
          {"animator", AnimatorOf(runner.bodyAnimator())}};
}

Json RivalOf(const FakeRunner& rival) {
  return {{"Brain", Num(rival.Brain)},
          {"MoveDirection", Vec(rival.MoveDirection)},
          {"SillyClock", Num(rival.sillyClock())},
          {"BasicSillyTime", Num(rival.BasicSillyTime)},
          {"BasicSpeed", Num(rival.BasicSpeed)},
          {"SpeedRatio", Num(rival.speedRatio())},
          {"SpeedBouns", Num(rival.speedBonus())},
          {"isInGame", rival.isInGame},
          {"IsRun", rival.IsRun},
          {"IsLock", rival.IsLock},
          {"NeedChange", rival.NeedChange},
          {"AimType", WalkTypeName(rival.AimType)},
          {"NowType", WalkTypeName(rival.NowType)},
          {"Speed", Num(rival.Speed())},
          {"position", Vec(rival.transform().position())},
          {"active", rival.gameObject().activeInHierarchy()},
          {"animator", AnimatorOf(rival.animator.get())}};
}

Json CameraOf(const GameController& rig) {
  const hr::Camera* camera = rig.mainCamera.get();
  return {{"position", camera ? Vec(camera->transform().position()) : Json(nullptr)},
          {"isLerp", rig.isLerp}};
}

Json PrefsOf() {
  Json prefs = Json::object();
  for (const auto& entry : hr::PlayerPrefs::Store().Entries()) {
    if (const auto* i = std::get_if<std::int32_t>(&entry.value))
      prefs[entry.key] = *i;
    else
      prefs[entry.key] = Num(std::get<float>(entry.value));
  }
  // The player data store's keys read as the game reads them, so that a fresh save shows its
  // defaults too; stored values above stand as stored.
  using Tandel::Client::Game::Common::UserDataPrefs;
  const std::pair<const char*, int> playerData[] = {
      {"IsOpenMusic", UserDataPrefs::IsOpenMusic() ? 1 : 0},
      {"IsShock", UserDataPrefs::IsShock() ? 1 : 0},
      {"NowEquipItemId", UserDataPrefs::GetNowEquipItemId()},
      {"NowUnlockID", UserDataPrefs::GetNowUnlockID()},
      {"NowUnlockProgress", UserDataPrefs::GetNowUnlockProgress()},
      {"Play_Key", UserDataPrefs::Key()},
      {"Play_Coin", UserDataPrefs::Coin()},
      {"GetLevelCount", UserDataPrefs::GetLevelPage()},
      {"RealNowLevel", UserDataPrefs::GetRealNowLevel()},
  };
  for (const auto& [key, value] : playerData)
    if (!prefs.contains(key)) prefs[key] = value;
  return prefs;
}

Json UiObjectOf(const hr::GameObject& object) {
  Json entry{{"active", object.activeInHierarchy()}};
  if (const auto* text = object.GetComponent<hr::Text>()) entry["text"] = text->text;
  if (const auto* image = object.GetComponent<hr::Image>()) {
    entry["sprite"] = image->sprite ? Json(image->sprite->path) : Json(nullptr);
    if (image->type == hr::ImageType::Filled) entry["fill"] = Num(image->fillAmount());
  }
  if (const auto* button = object.GetComponent<hr::Button>())
    entry["interactable"] = button->interactable;
  if (const auto* slider = object.GetComponent<hr::Slider>()) entry["value"] = Num(slider->value());
  entry["scale"] = Vec(object.transform().localScale());
  return entry;
}

Json UiOf(const hr::Engine& engine) {
  // By name, so that the order never depends on how the scene happened to be made.
  std::map<std::string, const hr::GameObject*> named;
  for (const hr::GameObject* object : engine.Objects())
    if (!object->destroyPending() && object->GetComponent<hr::RectTransform>())
      named.emplace(object->name(), object);
  Json ui = Json::object();
  for (const auto& [name, object] : named) ui[name] = UiObjectOf(*object);
  return ui;
}

}  // namespace

StateDump::Json StateDump::Capture(GameSession& session) {
  return {{"frame", hr::Time::frameCount()},
          {"time", Trace::Rounded(hr::Time::time())},
          {"level", LevelOf(session.level())},
          {"runner", RunnerOf(session.runner())},
          {"rival", RivalOf(session.rival())},
          {"camera", CameraOf(session.rig())},
          {"prefs", PrefsOf()},
          {"ui", UiOf(session.engine())}};
}

std::string StateDump::ToLine(const Json& dump) {
  Json body = dump;
  const std::int64_t frame = body.value("frame", std::int64_t{0});
  const double time = body.value("time", 0.0);
  body.erase("frame");
  body.erase("time");
  return Trace::Line(frame, time, body);
}

const StateDump::Json* StateDump::At(const Json& dump, std::string_view path) {
  const Json* node = &dump;
  while (node) {
    const std::size_t dot = path.find('.');
    const std::string_view step = path.substr(0, dot);
    if (node->is_object()) {
      const auto it = node->find(std::string(step));
      node = it == node->end() ? nullptr : &*it;
    } else if (node->is_array()) {
      std::size_t index = 0;
      const auto [end, error] = std::from_chars(step.data(), step.data() + step.size(), index);
      const bool whole = error == std::errc() && end == step.data() + step.size();
      node = whole && index < node->size() ? &(*node)[index] : nullptr;
    } else {
      node = nullptr;
    }
    if (dot == std::string_view::npos) break;
    path.remove_prefix(dot + 1);
  }
  return node;
}
