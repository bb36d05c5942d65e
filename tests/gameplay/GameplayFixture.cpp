// SPDX-License-Identifier: MIT
#include "GameplayFixture.h"

#include "gameplay/FinalLine.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace gameplay_test {

// Sets up what must exist before a test describes its level: the preferences store, the engine's
// services, a fixed random sequence and the two templates that Recipe puts at the ends of a level.
// The scene itself waits for Boot, so a test can still change the table or the templates in
// between.
GameplayTest::GameplayTest() {
  hr::Debug::SetConsoleEnabled(false);
  // Bind hands back the store that was bound before; the destructor needs it to undo this.
  previousPrefs = hr::PlayerPrefs::Bind(prefs);
  engine.Install<hr::Tweens>();
  engine.Install<hr::Physics>();
  hr::Random::Seed(1);
  hr::Random::ClearScript();
  // The callback captures this fixture and appends to presses, so the connection must not outlive
  // it. It is held in a member declared after presses, which is therefore destroyed first.
  pressWatch = RunSignals::pressed.Connect(
      [this](WalkType, PressVerdict verdict) { presses.push_back(PressVerdictRow(verdict)); });
  start = &MakeTemplate("Start", SectionType::StartPoint, 4.0f);
  finish = &MakeTemplate("Finish", SectionType::FinalLine, 4.0f);
}

// The line is a child of the finish template, so its position counts from the template's origin.
// Call this before Boot if the first level is to have a finish line.
void GameplayTest::AddFinishLine() {
  hr::GameObject& line = engine.CreateGameObject("FinalLine", &finish->transform());
  line.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
  line.AddComponent<hr::Collider>().size = {0.5f, 3.0f, 2.0f};
  line.AddComponent<FinalLine>();
}

// The random script and the bound store are shared by the whole process and would leak into the
// next test. This body runs before the members are destroyed, so the engine is torn down with the
// previous store bound again.
GameplayTest::~GameplayTest() {
  hr::Random::ClearScript();
  hr::PlayerPrefs::Bind(previousPrefs);
}

// The root is an asset rather than an object of the scene, and its end marker sits at x = length
// in the root's own space: the 4.0 used for the start piece puts it at (4, 0, 0). The engine owns
// the objects; the caller gets only a reference.
SectionGround& GameplayTest::MakeTemplate(const std::string& name, SectionType kind, float length) {
  hr::GameObject& root = engine.CreateAsset(name);
  hr::GameObject& end = engine.CreateGameObject("EndPoint", &root.transform());
  end.transform().setLocalPosition({length, 0.0f, 0.0f});
  hr::GameObject& background = engine.CreateGameObject("Background", &root.transform());
  SectionGround& piece = root.AddComponent<SectionGround>();
  piece.Type = kind;
  piece.EndPoint = hr::Ref<hr::GameObject>(end);
  piece.Background = hr::Ref<hr::GameObject>(background);
  return piece;
}

// The pool fills only the middle choices; the constructor's templates are the ends of every
// recipe. A piece listed twice stays in the pool twice.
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

// Replaces the recipes inside the shared table object instead of swapping the object, which Boot
// hands to the level controller.
void GameplayTest::SetTable(std::vector<LevelConfig> recipes) {
  table->Configs = std::move(recipes);
}

// Builds the scene inactive, connects the references, then activates it and runs one frame. A test
// that needs its own recipes sets them first, since an empty table is filled here with two plain
// ones.
void GameplayTest::Boot() {
  if (table->Configs.empty()) SetTable({Recipe({}), Recipe({})});
  hr::GameObject& scene = engine.CreateGameObject("Scene");
  // Activating earlier would let components start while the references assigned further down are
  // still unset.
  scene.SetActive(false);
  auto child = [&](const std::string& name, hr::GameObject& parent) -> hr::GameObject& {
    return engine.CreateGameObject(name, &parent.transform());
  };

  hr::GameObject& rigObject = child("GameController", scene);
  hr::GameObject& cameraObject = child("MainCamera", scene);
  cameraObject.setTag("MainCamera");
  camera = &cameraObject.AddComponent<hr::Camera>();
  hr::GameObject& startView = child("start", scene);
  // The two views lie 3 units apart, by (2, -1, 2), which gives the camera tests a real distance
  // to glide.
  startView.transform().setPosition({-6, 4, -8});
  hr::GameObject& endView = child("end", scene);
  endView.transform().setPosition({-4, 3, -6});
  rig = &rigObject.AddComponent<GameController>();
  rig->mainCamera = hr::Ref<hr::Camera>(camera);
  rig->start = hr::Ref<hr::GameObject>(startView);
  rig->end = hr::Ref<hr::GameObject>(endView);

  // The rival comes before the runner, because the runner takes a reference to it.
  hr::GameObject& rivalObject = child("FakeRunner", scene);
  rivalObject.setTag("Player");
  child("RivalBody", rivalObject).AddComponent<hr::Animator>();
  hr::Collider& rivalCollider = rivalObject.AddComponent<hr::Collider>();
  rivalCollider.isBody = true;
  rivalCollider.isTrigger = false;
  rival = &rivalObject.AddComponent<FakeRunner>();
  rival->BasicSpeed = kSpeed;

  hr::GameObject& runnerObject = child("SimpleRunnerControl", scene);
  runnerObject.setTag("Player");
  hr::GameObject& body = child("Body", runnerObject);
  body.AddComponent<hr::Animator>();
  auto& skin = body.AddComponent<hr::SkinnedMeshRenderer>();
  skin.setSharedMaterial(bodyMaterial);
  hr::Collider& runnerCollider = runnerObject.AddComponent<hr::Collider>();
  runnerCollider.isBody = true;
  runnerCollider.isTrigger = false;
  runner = &runnerObject.AddComponent<SimpleRunnerControl>();
  runner->BasicSpeed = kSpeed;
  runner->fakeRunner = hr::Ref<FakeRunner>(rival);
  runner->dust = hr::Ref<hr::GameObject>(child("dust", runnerObject));
  runner->tailing = hr::Ref<hr::GameObject>(child("tailing", runnerObject));
  runner->meshRenderer = hr::Ref<hr::SkinnedMeshRenderer>(skin);

  hr::GameObject& controlObject = child("TestControl", scene);
  control = &controlObject.AddComponent<TestControl>();
  control->Runner = hr::Ref<SimpleRunnerControl>(runner);
  control->Configs = table;
  // Each button and its icon are added in the same pass, so one index finds both lists' matching
  // entries.
  for (int i = 0; i < 3; ++i) {
    hr::GameObject& button = child("Buttons" + std::to_string(i), scene);
    control->Buttons.emplace_back(button.AddComponent<hr::Button>());
    hr::GameObject& icon = child("ButtonIcons" + std::to_string(i), button);
    control->ButtonIcons.emplace_back(icon.AddComponent<hr::Image>());
  }
  for (const char* name : {"startRoot", "LevelPassUI", "LevelFailUI", "GameUI", "PerfectHint"}) {
    hr::GameObject& panel = child(name, scene);
    hr::Ref<hr::GameObject> ref(panel);
    // As a std::string the name is compared by its text; comparing the raw pointers would compare
    // addresses.
    const std::string n = name;
    if (n == "startRoot") control->startRoot = ref;
    if (n == "LevelPassUI") control->LevelPassUI = ref;
    if (n == "LevelFailUI") control->LevelFailUI = ref;
    if (n == "GameUI") control->GameUI = ref;
    if (n == "PerfectHint") control->PerfectHint = ref;
    if (n == "PerfectHint") panel.SetActive(false);  // authored hidden
  }
  control->LevelSlide = hr::Ref<hr::Slider>(child("LevelSlide", scene).AddComponent<hr::Slider>());
  control->LevelText = hr::Ref<hr::Text>(child("LevelText", scene).AddComponent<hr::Text>());
  control->GlobalGem = hr::Ref<hr::Text>(child("GlobalGem", scene).AddComponent<hr::Text>());
  control->LevelTitle = hr::Ref<hr::Text>(child("LevelTitle", scene).AddComponent<hr::Text>());
  control->TempGemGet = hr::Ref<hr::Text>(child("TempGemGet", scene).AddComponent<hr::Text>());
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
  // These lines use the material made in the loop above, so they must follow it. Pure red and pure
  // green make the colour and the fog colour easy to tell apart.
  control->preBackGround1->SetColor("_Color", {1, 0, 0, 1});
  control->preBackGround1->SetColor("_FogColor", {0, 1, 0, 1});
  control->backGround = std::make_shared<hr::Material>("ground");
  control->wall = std::make_shared<hr::Material>("wall");

  scene.SetActive(true);
  engine.Tick();
}

// Adding 0.5 before the cut rounds to the nearest whole frame: a quotient of 49.9999 becomes
// 50.4999 and gives 50 frames, where plain truncation would give 49.
void GameplayTest::Seconds(float seconds) {
  const int frames = static_cast<int>(seconds / hr::Time::kFixedStep + 0.5f);
  Frames(frames);
}

}  // namespace gameplay_test
