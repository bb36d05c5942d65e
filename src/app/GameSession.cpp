// SPDX-License-Identifier: MIT
#include "app/GameSession.h"

#include <cassert>
#include <random>

#include <fmt/format.h>

#include "app/OutputProtection.h"
#include "app/scene/GameScene.h"
#include "app/scene/SceneBuilder.h"
#include "app/scene/SkinStudioBuilder.h"
#include "common/UserDataPrefs.h"
#include "content/ContentLoader.h"
#include "content/GameAssets.h"
#include "content/MaterialLibrary.h"
#include "cutscene/DramaScriptMaker.h"
#include "gameplay/TestControl.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/LateAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/engine/Physics.h"
#include "platform/engine/QuietStderr.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tweens.h"
#include "platform/render/GameWindow.h"
#include "platform/render/GlOffscreenRenderer.h"
#include "platform/render/OffscreenRenderSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdUnitConfig.h"
#include "platform/sdk/DeviceHaptics.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/HeadlessHaptics.h"
#include "platform/sdk/NotchHelper.h"
#include "platform/storage/AssetManifest.h"
#include "platform/storage/Assets.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/SaveLock.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "platform/ui/GlUiRenderer.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiSystem.h"
#include "services/NotchScreen.h"
#include "tools/SaveToPng.h"
#include "ui/CommonUIControl.h"
#include "ui/ScreenAssets.h"
#include "ui/SettingWindow.h"

namespace app {

struct GameSession::State {
  // First, so that it goes last: no other game may take the save before this one let go of it.
  std::unique_ptr<hr::SaveLock> saveLock;
  GameOptions options;
  std::vector<std::string> notices;
  std::shared_ptr<hr::PrefsStore> previousPrefs;
  bool prefsBound = false;
  MaterialLibrary materials;
  GameContent content;
  GameScene scene;
  hr::GameWindow* window = nullptr;  // an engine system, owned by the engine
  // A window's sound until its device opens after the first frame; the current backend too.
  std::shared_ptr<hr::LateAudioBackend> lateAudio;
  // Last, so that it goes first: the scene's destroy hooks still see the store and content.
  std::unique_ptr<hr::Engine> engine;

  ~State() {
    engine.reset();
    if (prefsBound) hr::Preferences::Bind(previousPrefs);
  }
};

namespace {

constexpr const char* kAppIcon = "Texture/AppIcon";  // drawn by hushrun-icon

std::filesystem::path DataFolder(const GameOptions& options) {
  return options.dataDir.empty() ? std::filesystem::path(hr::Screen::persistentDataPath())
                                 : options.dataDir;
}

std::uint64_t SeedFor(const GameOptions& options) {
  if (options.seed) return *options.seed;
  if (options.headless) return GameSession::kHeadlessSeed;
  std::random_device entropy;
  return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
}

bool PlaysOnSaveFile(const GameOptions& options) {
  return !options.prefs && !options.memoryPrefs;
}

// The save file, or memory when it cannot be opened: the game still runs, and says that
// progress will not be kept. A save that may not be read at all stops the game instead
// (`refusal`): played from memory, it would look to the player like lost progress.
std::shared_ptr<hr::PrefsStore> OpenPrefs(const GameOptions& options,
                                          std::vector<std::string>& notices, std::string& refusal) {
  if (options.prefs) return options.prefs;
  if (options.memoryPrefs) return std::make_shared<hr::MemoryPrefsStore>();
  const std::filesystem::path folder = DataFolder(options);
  if (!options.dataDir.empty()) hr::Screen::setPersistentDataPath(folder.string());
  try {
    std::vector<hr::PrefRange> ranges(TestControl::kPrefRanges.begin(),
                                      TestControl::kPrefRanges.end());
    using Tandel::Client::Game::Common::UserDataPrefs;
    ranges.insert(ranges.end(), UserDataPrefs::kPrefRanges.begin(),
                  UserDataPrefs::kPrefRanges.end());
    // No setting of the game is a NaN or an infinity: only damage or an editor puts one there,
    // and the mixer would take it as it is.
    auto opened = hr::SqlitePrefsStore::Open(folder / GameSession::kSaveFileName,
                                             hr::SqlitePrefsStore::Durability::ProcessCrash, ranges,
                                             hr::SqlitePrefsStore::Floats::Finite);
    if (!opened.store) {
      refusal = opened.refusal;
      return nullptr;
    }
    if (opened.notice) notices.push_back(*opened.notice);
    return std::shared_ptr<hr::PrefsStore>(std::move(opened.store));
  } catch (const std::exception& e) {
    notices.push_back(fmt::format("Progress will not be saved this time: {}", e.what()));
    return std::make_shared<hr::MemoryPrefsStore>();
  }
}

// The phone's SDK stand-ins, fresh for every session: they keep process-wide state, as the
// real ones do.
void ResetDevice(const GameOptions& options) {
  hr::Haptics::Reset();
  hr::NotchHelper::Reset();
  NotchScreen::ResetStatics();
  if (options.headless)
    hr::Haptics::Use(std::make_unique<hr::HeadlessHaptics>(options.hapticsSupported));
  else
    hr::Haptics::Use(hr::MakeDeviceHaptics());
  hr::NotchHelper::Configure(options.notch);
}

std::filesystem::path SkinIconFolder(const GameOptions& options) {
  if (!options.skinIconFolder.empty()) return options.skinIconFolder;
  return hr::Assets::Root() / SkinStudioBuilder::kCapsFolder;
}

// The studio films its model with the window's GL context; without it "Save" writes what the
// frame left in the picture.
void InstallOffscreenRenderer(hr::Engine& engine, std::vector<std::string>& notices) {
  std::string error;
  if (auto renderer = hr::GlOffscreenRenderer::Create(error))
    engine.Install<hr::OffscreenRenderSystem>(std::move(renderer));
  else
    notices.push_back("The skin icon studio cannot film: " + error);
}

// Returns the window, not yet open; none headless.
hr::GameWindow* InstallSystems(hr::Engine& engine, const GameOptions& options) {
  const bool headless = options.headless;
  // A window first, so that its input is in before anything reads it.
  // The UI is drawn by the UI layer over the scene; the window only knows it as an overlay.
  hr::GameWindow* window = nullptr;
  if (!headless)
    window = &hr::GameWindow::Install(
        engine, hr::GameWindow::Settings{
                    .stateFile = options.memoryPrefs || options.prefs
                                     ? std::filesystem::path()
                                     : DataFolder(options) / GameSession::kWindowFileName,
                    .developerKeys = options.devTools,
                    .overlay = &hr::GlUiRenderer::Create,
                    .icon = hr::Assets::Load<hr::Texture2D>(kAppIcon)});
  engine.Install<hr::UiSystem>();
  engine.Install<hr::Tweens>();
  engine.Install<hr::Physics>();
  engine.Install<hr::Gui>();
  if (headless) engine.Install<hr::RenderSystem>();  // the null renderer
  // Before the scene wakes: the ads controller starts the SDK on its first frame. Headless,
  // notifications reach the game at frames fixed by the policy, so runs repeat exactly.
  engine.Install<hr::AdNetwork>(
      hr::AdNetwork::Options{.policy = options.ads.value_or(hr::AdPolicy::Default(headless)),
                             .deterministic = headless,
                             .frequencyCap = hr::AdUnitConfig::Load().cap});
  return window;
}

}  // namespace

GameSession::GameSession() : state_(std::make_unique<State>()) {}

GameSession::~GameSession() = default;

SessionView::Opener GameSession::FreshInstalls(std::filesystem::path resources) {
  return [resources = std::move(resources)](std::uint64_t seed) -> SessionView::Opened {
    GameOptions options;
    options.headless = true;
    options.memoryPrefs = true;
    options.seed = seed;
    options.resourcesRoot = resources;
    Created created = Create(options);
    return {std::move(created.session), std::move(created.error)};
  };
}

GameSession::Created GameSession::Create(const GameOptions& options) {
  if (hr::Engine::HasCurrent())
    return {nullptr, "another game session is still running", Failure::Busy};
  if (!options.prefs && !options.memoryPrefs && DataFolder(options).empty())
    return {nullptr,
            "no folder for the save: neither XDG_DATA_HOME nor HOME is an absolute path; name "
            "one with --data-dir DIR",
            Failure::DataFolder};
  std::filesystem::path root = options.resourcesRoot;
  if (root.empty()) {
    const hr::ResourceRoot::Search search = hr::Assets::FindDefaultRoot();
    if (!search.found) return {nullptr, search.Problem(), Failure::Content};
    root = *search.found;
  }
  std::unique_ptr<GameSession> session(new GameSession());
  State& state = *session->state_;
  state.options = options;

  ProtectSaveAndContent(options);
  if (PlaysOnSaveFile(options)) {
    std::string error;
    state.saveLock = hr::SaveLock::Take(DataFolder(options) / kSaveFileName, error);
    if (!state.saveLock) return {nullptr, error, Failure::Save};
  }
  hr::Random::Seed(SeedFor(options));
  std::string refusal;
  std::shared_ptr<hr::PrefsStore> prefs = OpenPrefs(options, state.notices, refusal);
  if (!prefs) return {nullptr, refusal, Failure::Save};
  state.previousPrefs = hr::Preferences::Bind(std::move(prefs));
  state.prefsBound = true;
  if (std::string notice = hr::Preferences::SaveNotice(); !notice.empty())
    state.notices.push_back(std::move(notice));
  hr::AudioBackend::Use(nullptr);  // silent until a window has opened
  hr::Assets::SetRoot(root);

  state.engine = std::make_unique<hr::Engine>();
  ResetDevice(options);
  hr::GameWindow* window = InstallSystems(*state.engine, options);
  DramaScriptMaker cutscenes;
  auto content = ContentLoader(*state.engine, state.materials, &cutscenes).Load(hr::Assets::Root());
  if (!content) return {nullptr, content.error(), Failure::Content};
  state.content = std::move(content.value());
  // A missing icon or sound is the content author's mistake, not a reason to stop the game.
  GameAssets::Require(state.content);
  ScreenAssets::Require();
  hr::AssetManifest::Require(kAppIcon, hr::AssetManifest::Kind::Texture);
  state.scene =
      SceneBuilder(*state.engine, state.materials, state.content.levels).Build(options.devTools);
  if (options.devTools)
    state.scene.skinIcons =
        hr::Ref<SaveToPng>(SkinStudioBuilder(*state.engine).Build(SkinIconFolder(options)));
  // Once the screens are built, which register the sprites they load as they build.
  for (const std::string& problem : hr::AssetManifest::Problems())
    state.notices.push_back("warning: " + problem);
  // Without its ids no advertisement ever loads: the player would only see buttons that do
  // nothing.
  if (const hr::AdUnitConfig::Loaded ads = hr::AdUnitConfig::Load(); !ads.ok())
    state.notices.push_back(
        fmt::format("warning: {}; no advertisement can load this time", ads.error));

  if (!options.headless) {
    if (std::string reason = window->NoDisplayReason(); !reason.empty())
      return {nullptr, reason, Failure::Window};
    assert(window && "a windowed session installs its window");
    std::string error;
    {
      hr::QuietStderr quiet(!options.verbose);
      error = window->Open();
    }
    if (!error.empty()) return {nullptr, error, Failure::Window};
    state.window = window;
    if (options.devTools) InstallOffscreenRenderer(*state.engine, state.notices);
    // Only now: a machine without a display should not be asked for a sound device either.
    // The device itself is opened after the first frame (see Tick): the window shows sooner.
    state.lateAudio = std::make_shared<hr::LateAudioBackend>();
    hr::AudioBackend::Use(state.lateAudio);
  }
  return {std::move(session), {}, Failure::None};
}

// Between frames, so that the device's notice stays out of the frame's events and log lines
// as it always did when the device opened with the window: on stderr with --verbose only.
void GameSession::OpenSoundDevice() {
  std::string notice;
  {
    hr::QuietStderr quiet(!state_->options.verbose);
    state_->lateAudio->Attach(hr::SdlAudioBackend::OpenOrNull(&notice));
  }
  if (state_->options.verbose && !notice.empty()) fmt::print(stderr, "hushrun: log: {}\n", notice);
}

hr::Engine& GameSession::engine() {
  return *state_->engine;
}

void GameSession::Tick(float rawDeltaSeconds) {
  state_->engine->Tick(rawDeltaSeconds);
  if (state_->lateAudio && !state_->lateAudio->attached()) OpenSoundDevice();
}

void GameSession::RunFrames(int count) {
  state_->engine->RunFrames(count, hr::Time::kFixedStep);
}

TestControl& GameSession::level() const {
  return *state_->scene.level;
}
SimpleRunnerControl& GameSession::runner() const {
  return *state_->scene.runner;
}
FakeRunner& GameSession::rival() const {
  return *state_->scene.rival;
}
GameController& GameSession::rig() const {
  return *state_->scene.rig;
}

hr::SceneObject* GameSession::Find(std::string_view name) const {
  if (hr::SceneObject* built = state_->scene.Find(name)) return built;
  // Objects() leaves the templates out; a track already on its way out does not count either.
  for (hr::SceneObject* object : state_->engine->Objects())
    if (object->name() == name && !object->destroyPending()) return object;
  return nullptr;
}

const LevelsConfig& GameSession::levels() const {
  return *state_->content.levels;
}
InGameUIController* GameSession::results() const {
  return state_->scene.results.get();
}
OpenBoxUIController* GameSession::chest() const {
  return state_->scene.chest.get();
}
CommonUIControl* GameSession::home() const {
  return state_->scene.home.get();
}
SettingWindow* GameSession::settings() const {
  return state_->scene.settings.get();
}
GameProgress* GameSession::progress() const {
  return state_->scene.progress.get();
}
UnlockPage* GameSession::unlockPage() const {
  return state_->scene.unlockPage.get();
}

const std::vector<std::string>& GameSession::notices() const {
  return state_->notices;
}
const GameOptions& GameSession::options() const {
  return state_->options;
}
const GameScene& GameSession::scene() const {
  return state_->scene;
}
const GameContent& GameSession::content() const {
  return state_->content;
}
MaterialLibrary& GameSession::materials() const {
  return state_->materials;
}
hr::GameWindow* GameSession::window() const {
  return state_->window;
}

}  // namespace app
