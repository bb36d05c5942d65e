// SPDX-License-Identifier: MIT
#include "app/scene/SceneBuilder.h"

#include <cassert>
#include <string>
#include <vector>

#include "app/scene/HomeBuilder.h"
#include "app/scene/HudBuilder.h"
#include "app/scene/ResultBuilder.h"
#include "app/scene/ServicesBuilder.h"
#include "app/scene/SettingsBuilder.h"
#include "app/scene/UiKit.h"
#include "content/MaterialLibrary.h"
#include "cutscene/TempScriptControl.h"
#include "gameplay/RunEffects.h"
#include "gameplay/RunSignals.h"
#include "gameplay/StartPreview.h"
#include "gameplay/figure/FigureMarks.h"
#include "gameplay/figure/FigureRig.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/AnimationController.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Renderers.h"
#include "platform/storage/AssetManifest.h"
#include "platform/storage/Assets.h"
#include "platform/ui/Canvas.h"
#include "ui/CommonUIControl.h"
#include "ui/GameAudioMixer.h"
#include "ui/GmTester.h"
#include "ui/MusicPlayer.h"
#include "ui/RunSoundEffects.h"
#include "ui/SettingWindow.h"
#include "ui/UIPlaySoundManager.h"

namespace app {

namespace {

// A person: the runners' trigger body and the drawn capsule, in world units.
constexpr glm::vec3 kBodySize{0.6f, 1.8f, 0.6f};
constexpr glm::vec3 kBodyCenter{0.0f, 0.9f, 0.0f};
// Facing +x, the direction of the run, as every level reset turns the runner anyway.
constexpr glm::vec3 kFacingRun{0.0f, 90.0f, 0.0f};

// Viewpoints in the runner's own frame (+z ahead, -x towards the rival's track); angles in
// degrees, pitched down. The start view stands off the runner's side, over the rival's empty
// track, and frames the whole figure in the middle of a portrait screen, between the level's
// title and the start button, with the start piece's buildings behind it. The run view is
// behind and above, centred between the two tracks.
constexpr glm::vec3 kStartViewPosition{-5.8f, 2.2f, 4.0f};
constexpr glm::vec3 kStartViewAngles{13.0f, 125.0f, 0.0f};
constexpr glm::vec3 kRunViewPosition{-2.0f, 5.0f, -8.0f};
constexpr glm::vec3 kRunViewAngles{24.0f, 0.0f, 0.0f};

// The rival's own outfit, unlike every skin; without it, its colour alone.
constexpr hr::Color kRivalColor{0.18f, 0.16f, 0.17f, 1.0f};
constexpr const char* kRivalOutfit = "Texture/Charactor/Rival";
// The floating text's outlines: gold for a coin, green for a perfect press.
constexpr hr::Color kCoinCueColor{0.85f, 0.55f, 0.05f, 1.0f};
constexpr hr::Color kPerfectCueColor{0.1f, 0.6f, 0.2f, 1.0f};

constexpr const char* kClickSound = "Sound/UI/Click";

// The three colour themes: sky, ground (with its fog) and wall.
struct ThemeColors {
  const char* sky;
  hr::Color skyColor;
  hr::Color ground;
  hr::Color wall;
};
constexpr ThemeColors kEvening{"evening",
                               {0.42f, 0.36f, 0.62f, 1.0f},
                               {0.36f, 0.33f, 0.45f, 1.0f},
                               {0.55f, 0.50f, 0.68f, 1.0f}};
constexpr ThemeColors kSunset{"sunset",
                              {0.98f, 0.60f, 0.38f, 1.0f},
                              {0.62f, 0.45f, 0.36f, 1.0f},
                              {0.85f, 0.62f, 0.50f, 1.0f}};
constexpr ThemeColors kDaybreak{"daybreak",
                                {0.62f, 0.82f, 0.95f, 1.0f},
                                {0.55f, 0.62f, 0.58f, 1.0f},
                                {0.78f, 0.86f, 0.90f, 1.0f}};

std::shared_ptr<hr::Material> ColorMaterial(const std::string& name, hr::Color color,
                                            const std::string& shader = "Standard") {
  auto material = std::make_shared<hr::Material>(name, shader);
  material->SetColor("_Color", color);
  return material;
}

struct Theme {
  std::shared_ptr<hr::Material> sky, ground, wall;
};

Theme MakeTheme(const ThemeColors& colors, int index) {
  Theme theme;
  theme.sky = ColorMaterial(colors.sky, colors.skyColor, "Skybox");
  theme.ground = ColorMaterial("preBackGround" + std::to_string(index), colors.ground);
  // The fog fades the track into the sky.
  theme.ground->SetColor("_FogColor", colors.skyColor);
  theme.wall = ColorMaterial("wall" + std::to_string(index), colors.wall);
  return theme;
}

hr::Collider& AddBody(hr::SceneObject& object) {
  object.Add<hr::BlobShadow>();
  auto& body = object.Add<hr::Collider>();
  body.center = kBodyCenter;
  body.size = kBodySize;
  body.isBody = true;
  body.isTrigger = false;
  return body;
}

// A jointed figure under the body object that the animation controller turns. Every part
// wears the torso's material instance, the one a skin's texture goes on; `outfit`, when it
// loads, is what the figure wears from the start, and `bare` its colour without one. White
// under a texture, so that the texture shows in its own colours.
hr::SkinnedMeshRenderer& AddFigure(hr::SceneObject& object, const std::string& material,
                                   const char* outfit = nullptr,
                                   hr::Color bare = hr::colors::kWhite) {
  object.Add<hr::AnimationController>();
  if (outfit) hr::AssetManifest::Require(outfit, hr::AssetManifest::Kind::Texture);
  auto texture = outfit ? hr::Assets::Load<hr::Texture2D>(outfit) : nullptr;
  auto worn = ColorMaterial(material, texture ? hr::colors::kWhite : bare);
  worn->setMainTexture(std::move(texture));
  return *FigureRig::Build(object, object.name(), std::move(worn)).torso;
}

class Assembly final {
 public:
  explicit Assembly(hr::Engine& engine) : engine_(engine) {}

  // A root held inactive until Activate.
  hr::SceneObject& Root(const std::string& name) {
    hr::SceneObject& root = engine_.CreateSceneObject(name);
    root.SetActive(false);
    roots_.emplace_back(root);
    return root;
  }
  hr::SceneObject& Child(const std::string& name, hr::SceneObject& parent,
                         glm::vec3 at = glm::vec3(0.0f)) {
    hr::SceneObject& child = engine_.CreateSceneObject(name, &parent.transform());
    child.transform().setLocalPosition(at);
    return child;
  }
  void Adopt(hr::SceneObject& root) {
    root.SetActive(false);
    roots_.emplace_back(root);
  }

  // Creation hooks run now, root by root in the order the roots were made.
  void Activate() {
    for (const auto& root : roots_)
      if (hr::SceneObject* r = root.get()) r->SetActive(true);
  }

  void Register(GameScene& scene) const {
    for (const auto& root : roots_)
      if (hr::SceneObject* r = root.get()) RegisterTree(*r, scene);
  }

 private:
  static void RegisterTree(hr::SceneObject& object, GameScene& scene) {
    [[maybe_unused]] const bool unique =
        scene.objects.emplace(object.name(), hr::Ref<hr::SceneObject>(object)).second;
    assert(unique && "every object of the game scene has a name of its own");
    for (const auto& child : object.transform().children())
      if (hr::SceneObject* c = child.get()) RegisterTree(*c, scene);
  }

  hr::Engine& engine_;
  std::vector<hr::Ref<hr::SceneObject>> roots_;
};

// The game's mixer, with the player of UI sounds on its effects group and the background music
// on its music group, both kept across scene changes; the run's effects play through the former.
std::shared_ptr<hr::AudioMixer> BuildSound(Assembly& build) {
  auto mixer = GameAudioMixer::Create();
  hr::SceneObject& player = build.Root("UIPlaySoundManager");
  auto& source = player.Add<hr::SoundSource>();
  GameAudioMixer::Route(source, mixer, GameAudioMixer::kEffectsGroup);
  auto& sounds = player.Add<UIPlaySoundManager>();
  sounds.soundSource = hr::Ref<hr::SoundSource>(source);
  sounds.audioMixer = mixer;
  build.Root("MusicPlayer").Add<MusicPlayer>().mixer = mixer;
  build.Root("RunSoundEffects").Add<RunSoundEffects>();
  return mixer;
}

// Pops the floating text where a player expects one: the coin just picked up, a perfect press.
void ConnectCues(GameScene& scene) {
  const auto pop = [ref = scene.floatingText](const std::string& text, hr::Color outline) {
    if (TextAddOne* floating = ref.get()) floating->Reset(text, outline);
  };
  scene.cues.push_back(RunSignals::coinPicked.Connect([pop](int) { pop("+1", kCoinCueColor); }));
  scene.cues.push_back(
      RunSignals::perfectSwitch.Connect([pop] { pop("Perfect!", kPerfectCueColor); }));
}

}  // namespace

SceneBuilder::SceneBuilder(hr::Engine& engine, MaterialLibrary& materials,
                           std::shared_ptr<LevelsConfig> levels)
    : engine_(engine), materials_(materials), levels_(std::move(levels)) {}

GameScene SceneBuilder::Build(bool devTools) {
  Assembly build(engine_);
  GameScene scene;
  ServicesBuilder([&build](const char* name) -> hr::SceneObject& {
    return build.Root(name);
  }).Build();

  GameController& rig = build.Root("GameController").Add<GameController>();
  scene.rig = hr::Ref<GameController>(rig);

  hr::SceneObject& runnerObject = build.Root("SimpleRunnerControl");
  runnerObject.setTag("Player");
  runnerObject.transform().setEulerAngles(kFacingRun);
  AddBody(runnerObject);
  hr::SkinnedMeshRenderer& figure =
      AddFigure(build.Child("Body", runnerObject, kBodyCenter), "Body");
  FigureMarks::StopCue(runnerObject);
  // Where the run's dust and trail come from while shown (see RunEffects).
  hr::SceneObject& dust = build.Child("dust", runnerObject, {0.0f, 0.05f, -0.35f});
  dust.SetActive(false);
  hr::SceneObject& tailing = build.Child("tailing", runnerObject, {0.0f, 1.0f, -0.45f});
  tailing.SetActive(false);
  hr::SceneObject& startView = build.Child("start", runnerObject, kStartViewPosition);
  startView.transform().setLocalEulerAngles(kStartViewAngles);
  hr::SceneObject& runView = build.Child("end", runnerObject, kRunViewPosition);
  runView.transform().setLocalEulerAngles(kRunViewAngles);
  // The camera rides on the runner too: a glide then closes the gap to a viewpoint that moves
  // with it, and once the glide has ended (say while the runner stood at a missed switch) the
  // camera still goes where the runner goes.
  hr::SceneObject& cameraObject = build.Child("MainCamera", runnerObject, kStartViewPosition);
  cameraObject.setTag("MainCamera");
  cameraObject.transform().setLocalEulerAngles(kStartViewAngles);
  hr::Camera& camera = cameraObject.Add<hr::Camera>();
  camera.keepInSight = {hr::Ref<hr::SceneObject>(runnerObject)};
  camera.keepSize = kBodySize;
  SimpleRunnerControl& runner = runnerObject.Add<SimpleRunnerControl>();
  runner.BasicSpeed = kRunnerSpeed;
  runner.dust = hr::Ref<hr::SceneObject>(dust);
  runner.tailing = hr::Ref<hr::SceneObject>(tailing);
  runner.meshRenderer = hr::Ref<hr::SkinnedMeshRenderer>(figure);
  // The main actor of the finish cut-scene.
  runnerObject.Add<TempScriptControl>();
  scene.runner = hr::Ref<SimpleRunnerControl>(runner);

  // After the runner, so that where both reach a zone in the same frame the player comes first.
  hr::SceneObject& rivalObject = build.Root("FakeRunner");
  rivalObject.setTag("Player");
  rivalObject.transform().setPosition({0.0f, 0.0f, TestControl::kRivalOffset});
  rivalObject.transform().setEulerAngles(kFacingRun);
  AddBody(rivalObject);
  AddFigure(build.Child("RivalBody", rivalObject, kBodyCenter), "RivalBody", kRivalOutfit,
            kRivalColor);
  FigureMarks::RivalMarker(rivalObject);
  FakeRunner& rival = rivalObject.Add<FakeRunner>();
  rival.BasicSpeed = kRivalSpeed;
  // The race is lost from view if its walls hide the rival: they turn see-through instead.
  camera.keepInSight.push_back(hr::Ref<hr::SceneObject>(rivalObject));
  scene.rival = hr::Ref<FakeRunner>(rival);

  runner.fakeRunner = scene.rival;
  RunEffects& effects = build.Root("RunEffects").Add<RunEffects>();
  effects.runner = scene.runner;
  const auto emitter = [&](const char* name) {
    hr::SceneObject& object = build.Child(name, effects.sceneObject());
    return hr::Ref<hr::ParticleEmitter>(object.Add<hr::ParticleEmitter>());
  };
  effects.dustCloud = emitter("DustCloud");
  effects.trail = emitter("Trail");
  effects.perfectBurst = emitter("PerfectBurst");
  effects.coinBurst = emitter("CoinBurst");

  rig.mainCamera = hr::Ref<hr::Camera>(camera);
  rig.start = hr::Ref<hr::SceneObject>(startView);
  rig.end = hr::Ref<hr::SceneObject>(runView);

  const std::shared_ptr<hr::AudioMixer> mixer = BuildSound(build);

  // The canvas activates before the level controller, whose fields it fills. The screens draw
  // in the order they are built: the run's HUD, the home screen over it, the settings window
  // over everything.
  hr::SceneObject& canvas = build.Root("Canvas");
  canvas.Add<hr::Canvas>();
  TestControl& level = build.Root("TestControl").Add<TestControl>();
  hr::AssetManifest::Require(kClickSound, hr::AssetManifest::Kind::Sound);
  UiKit kit(engine_, hr::Assets::Load<hr::AudioClip>(kClickSound));
  const HudBuilder::Hud hud = HudBuilder(kit).Build(canvas, level);
  const HomeBuilder::Home home = HomeBuilder(kit).Build(canvas, hud, level);
  scene.home = hr::Ref<CommonUIControl>(*home.home);
  ResultBuilder::Built screens = ResultBuilder(kit).Build(canvas);
  scene.results = screens.results;
  scene.chest = screens.chest;
  scene.unlockPage = screens.unlockPage;
  scene.progress = screens.progress;
  scene.floatingText = screens.floatingText;
  level.Unlock = [page = screens.unlockPage](int index) {
    if (UnlockPage* p = page.get()) p->Unlock(index);
  };
  SettingWindow& settings = SettingsBuilder(kit).Build(canvas, mixer);
  scene.settings = hr::Ref<SettingWindow>(settings);
  home.settingWindowBtn->clicked.Connect(settings, [ref = scene.settings] {
    if (SettingWindow* window = ref.get()) window->SetWindowEnabled(true);
  });

  const Theme evening = MakeTheme(kEvening, 1);
  const Theme sunset = MakeTheme(kSunset, 2);
  const Theme daybreak = MakeTheme(kDaybreak, 3);
  level.evening = evening.sky;
  level.sunset = sunset.sky;
  level.daybreak = daybreak.sky;
  level.preBackGround1 = evening.ground;
  level.preBackGround2 = sunset.ground;
  level.preBackGround3 = daybreak.ground;
  level.wall1 = evening.wall;
  level.wall2 = sunset.wall;
  level.wall3 = daybreak.wall;
  level.backGround = materials_.ground();
  level.wall = materials_.wall();
  level.Runner = scene.runner;
  level.Configs = levels_;
  scene.level = hr::Ref<TestControl>(level);
  build.Root("StartPreview").Add<StartPreview>().level = hr::Ref<TestControl>(level);

  if (devTools) build.Root("GmTester").Add<GmTester>();

  build.Register(scene);
  build.Activate();
  for (const auto& object : screens.hideOnceAwake)
    if (hr::SceneObject* o = object.get()) o->SetActive(false);
  ConnectCues(scene);
  return scene;
}

}  // namespace app
