// SPDX-License-Identifier: MIT
#include "GameplayFixture.h"

#include "gameplay/FinalLine.h"
#include "platform/engine/AnimationController.h"
#include "platform/engine/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace gameplay_test {

// Builds in code the scene that gameplay tests run in, from section templates and a level table to
// the runner, its rival and the control that refers to them. The constructor sets up the engine,
// preferences and random source, and makes the start and finish templates that Recipe puts in each
// recipe. A test may then add templates and set a table before Boot, which falls back to a default
// table when none is set, wires the scene and runs the first tick. The destructor undoes the
// process-wide bindings, so the next test starts from the earlier preferences.
GameplayTest::GameplayTest() {
  hr::Debug::SetConsoleEnabled(false);
  previousPrefs = hr::Preferences::Bind(prefs);
  engine.Install<hr::Tweens>();
  engine.Install<hr::Physics>();
  // The random source is static, so a fixed seed and an empty script keep draws repeatable and
  // free of what an earlier test left.
  hr::Random::Seed(1);
  hr::Random::ClearScript();
  // Keeps a row for each verdict in the order signalled; the walk type is dropped.
  pressWatch = RunSignals::pressed.Connect(
      [this](WalkType, PressVerdict verdict) { presses.push_back(PressVerdictRow(verdict)); });
  start = &MakeTemplate("Start", SectionType::StartPoint, 4.0f);
  finish = &MakeTemplate("Finish", SectionType::FinalLine, 4.0f);
}

// Attaches the line to the finish template itself, one unit into its four, so only copies made
// after this call carry it.
void GameplayTest::AddFinishLine() {
  hr::SceneObject& line = engine.CreateSceneObject("FinalLine", &finish->transform());
  line.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
  line.Add<hr::Collider>().size = {0.5f, 3.0f, 2.0f};
  line.Add<FinalLine>();
}

GameplayTest::~GameplayTest() {
  hr::Random::ClearScript();
  hr::Preferences::Bind(previousPrefs);
}

// The length is expressed solely by where EndPoint sits: 4 puts it at local (4, 0, 0). EndPoint
// and Background are children of the root, so they belong to the template.
SectionGround& GameplayTest::MakeTemplate(const std::string& name, SectionType kind, float length) {
  hr::SceneObject& root = engine.CreateAsset(name);
  hr::SceneObject& end = engine.CreateSceneObject("EndPoint", &root.transform());
  end.transform().setLocalPosition({length, 0.0f, 0.0f});
  hr::SceneObject& background = engine.CreateSceneObject("Background", &root.transform());
  SectionGround& piece = root.Add<SectionGround>();
  piece.Type = kind;
  piece.EndPoint = hr::Ref<hr::SceneObject>(end);
  piece.Background = hr::Ref<hr::SceneObject>(background);
  return piece;
}

// Start and finish come from the constructor's templates, so the pool should hold only the pieces
// that go between them.
LevelConfig GameplayTest::Recipe(std::vector<SectionGround*> pool, int length) const {
  LevelConfig recipe;
  recipe.StartPoint = hr::Ref<SectionGround>(start);
  recipe.EndPoint = hr::Ref<SectionGround>(finish);
  for (SectionGround* piece : pool) recipe.CanUsePrefabs.emplace_back(piece);
  recipe.Length = length;
  recipe.AIReactionRate = 0.5f;
  recipe.AIReactionTime = 1.0f;
  return recipe;
}

void GameplayTest::SetTable(std::vector<LevelConfig> recipes) {
  // Replaces the list inside the table object rather than the object, so the pointer Boot gives to
  // control still leads to the current recipes.
  table->Configs = std::move(recipes);
}

void GameplayTest::Boot() {
  // Two plain recipes stand in when the test set none, so the table has a second level to move on
  // to.
  if (table->Configs.empty()) SetTable({Recipe({}), Recipe({})});
  hr::SceneObject& scene = engine.CreateSceneObject("Scene");
  // Everything below is added under an inactive root, so no component becomes active before the
  // references it needs are set.
  scene.SetActive(false);
  auto child = [&](const std::string& name, hr::SceneObject& parent) -> hr::SceneObject& {
    return engine.CreateSceneObject(name, &parent.transform());
  };

  hr::SceneObject& rigObject = child("GameController", scene);
  hr::SceneObject& cameraObject = child("MainCamera", scene);
  cameraObject.setTag("MainCamera");
  camera = &cameraObject.Add<hr::Camera>();
  hr::SceneObject& startView = child("start", scene);
  startView.transform().setPosition({-6, 4, -8});
  hr::SceneObject& endView = child("end", scene);
  endView.transform().setPosition({-4, 3, -6});
  rig = &rigObject.Add<GameController>();
  rig->mainCamera = hr::Ref<hr::Camera>(camera);
  rig->start = hr::Ref<hr::SceneObject>(startView);
  rig->end = hr::Ref<hr::SceneObject>(endView);

  // Made before the runner, whose fakeRunner field needs it. Both get the same tag and BasicSpeed.
  hr::SceneObject& rivalObject = child("FakeRunner", scene);
  rivalObject.setTag("Player");
  child("RivalBody", rivalObject).Add<hr::AnimationController>();
  hr::Collider& rivalCollider = rivalObject.Add<hr::Collider>();
  rivalCollider.isBody = true;
  rivalCollider.isTrigger = false;
  rival = &rivalObject.Add<FakeRunner>();
  rival->BasicSpeed = kSpeed;

  hr::SceneObject& runnerObject = child("SimpleRunnerControl", scene);
  runnerObject.setTag("Player");
  hr::SceneObject& body = child("Body", runnerObject);
  body.Add<hr::AnimationController>();
  auto& skin = body.Add<hr::SkinnedMeshRenderer>();
  skin.setSharedMaterial(bodyMaterial);
  hr::Collider& runnerCollider = runnerObject.Add<hr::Collider>();
  runnerCollider.isBody = true;
  runnerCollider.isTrigger = false;
  runner = &runnerObject.Add<SimpleRunnerControl>();
  runner->BasicSpeed = kSpeed;
  runner->fakeRunner = hr::Ref<FakeRunner>(rival);
  runner->dust = hr::Ref<hr::SceneObject>(child("dust", runnerObject));
  runner->tailing = hr::Ref<hr::SceneObject>(child("tailing", runnerObject));
  runner->meshRenderer = hr::Ref<hr::SkinnedMeshRenderer>(skin);

  hr::SceneObject& controlObject = child("TestControl", scene);
  control = &controlObject.Add<TestControl>();
  control->Runner = hr::Ref<SimpleRunnerControl>(runner);
  control->Configs = table;
  // Each pass appends one button and one icon, so index i in Buttons and in ButtonIcons belongs to
  // the same pair; the icon is a child of its button.
  for (int i = 0; i < 3; ++i) {
    hr::SceneObject& button = child("Buttons" + std::to_string(i), scene);
    control->Buttons.emplace_back(button.Add<hr::Button>());
    hr::SceneObject& icon = child("ButtonIcons" + std::to_string(i), button);
    control->ButtonIcons.emplace_back(icon.Add<hr::Image>());
  }
  for (const char* name : {"startRoot", "LevelPassUI", "LevelFailUI", "GameUI", "PerfectHint"}) {
    hr::SceneObject& panel = child(name, scene);
    hr::Ref<hr::SceneObject> ref(panel);
    const std::string n = name;
    if (n == "startRoot") control->startRoot = ref;
    if (n == "LevelPassUI") control->LevelPassUI = ref;
    if (n == "LevelFailUI") control->LevelFailUI = ref;
    if (n == "GameUI") control->GameUI = ref;
    if (n == "PerfectHint") control->PerfectHint = ref;
    // Its own flag is off, so activating the scene later does not show it.
    if (n == "PerfectHint") panel.SetActive(false);  // authored hidden
  }
  control->LevelSlide = hr::Ref<hr::Slider>(child("LevelSlide", scene).Add<hr::Slider>());
  control->LevelText = hr::Ref<hr::Text>(child("LevelText", scene).Add<hr::Text>());
  control->GlobalGem = hr::Ref<hr::Text>(child("GlobalGem", scene).Add<hr::Text>());
  control->LevelTitle = hr::Ref<hr::Text>(child("LevelTitle", scene).Add<hr::Text>());
  control->TempGemGet = hr::Ref<hr::Text>(child("TempGemGet", scene).Add<hr::Text>());
  for (const char* name :
       {"evening", "sunset", "daybreak", "bg1", "bg2", "bg3", "w1", "w2", "w3"}) {
    auto material = std::make_shared<hr::Material>(name);
    const std::string n = name;
    if (n == "evening") control->evening = material;
    if (n == "sunset") control->sunset = material;
    if (n == "daybreak") control->daybreak = material;
    if (n == "bg1") control->preBackGround1 = material;
    if (n == "bg2") control->preBackGround2 = material;
    if (n == "bg3") control->preBackGround3 = material;
    if (n == "w1") control->wall1 = material;
    if (n == "w2") control->wall2 = material;
    if (n == "w3") control->wall3 = material;
  }
  // Pure red and pure green differ from each other, so a test can tell which of the two colours
  // was carried over.
  control->preBackGround1->SetColor("_Color", {1, 0, 0, 1});
  control->preBackGround1->SetColor("_FogColor", {0, 1, 0, 1});
  // Separate materials from the presets above, so changing these leaves the presets as they were.
  control->backGround = std::make_shared<hr::Material>("ground");
  control->wall = std::make_shared<hr::Material>("wall");

  // Only now are all references in place. The tick that follows is part of Boot, so frames a test
  // runs itself come after it.
  scene.SetActive(true);
  engine.Tick();
}

void GameplayTest::Seconds(float seconds) {
  // Adding 0.5 before the cut rounds to the nearest frame, so a quotient just under a whole number
  // loses none. With a step of 0.02, 0.1 seconds gives about 5.5 and runs 5 frames; a time under
  // half a step runs none.
  const int frames = static_cast<int>(seconds / hr::Time::kFixedStep + 0.5f);
  Frames(frames);
}

}  // namespace gameplay_test
