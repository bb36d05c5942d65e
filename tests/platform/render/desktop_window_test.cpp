// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/render/DesktopInput.h"
#include "platform/render/DesktopWindow.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialSurface.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderers.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GlUiRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "support/PinGlDriver.h"

namespace hr {
namespace {

// The driver that can give a GL context without a display; the test registration picks
// "dummy", which cannot.
constexpr const char* kHeadlessGlDriver = "offscreen";

// SDL reads this variable when its video subsystem starts, so the call has to come before Open().
// The final 1 replaces a value that is already set, such as the one from the test registration.
// The setting lasts for the whole process, so tests that open a window choose their driver again
// first.
void UseVideoDriver(const char* driver) {
  setenv("SDL_VIDEODRIVER", driver, 1);
}

// --- Event translation ----------------------------------------------------------------------

SDL_Event MouseDown(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = button;
  // SDL marks mouse events it makes out of touches with SDL_TOUCH_MOUSEID here; 0 stands for an
  // ordinary mouse.
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Finger positions are fractions of the window from 0 to 1, unlike the mouse's points, so the
// translation has to scale them by the drawable size rather than by the pixel density.
SDL_Event FingerDown(float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = touch;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The scancode is the key's place on the keyboard and the sym is what the layout types there. They
// are passed separately so that a case can make them disagree, as DigitByPosition does.
SDL_Event KeyDown(SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

// A window of 540 x 960 points on a display with two pixels a point.
constexpr DesktopInput::Context kHighDensity{{540, 960}, {1080, 1920}};
// The third value says the window is fullscreen, which changes what Escape does; in kDeveloper the
// fourth lets the Q key through.
constexpr DesktopInput::Context kFullscreen{{540, 960}, {1080, 1920}, true};
constexpr DesktopInput::Context kDeveloper{{540, 960}, {1080, 1920}, false, true};

// The defaults describe an event that is ignored: no action, no click and no key. A case therefore
// names just what differs from that. Designated initialisers must follow the order of these
// fields, so a new field has to be placed with the existing cases in mind.
struct TranslationCase {
  const char* name = "";
  SDL_Event event{};
  DesktopInput::Action action = DesktopInput::Action::None;
  std::vector<glm::vec2> clicks{};
  KeyCode key = KeyCode::None;
  // Two pixels a point by default, so that a missing conversion shows: a click at (100, 200) has
  // to arrive as (200, 400).
  DesktopInput::Context context = kHighDensity;
};

// Input keeps static state that outlives a test, so it is cleared on both sides of a case; a key
// or click left over would otherwise be counted in the next one.
class DesktopInputTest : public ::testing::TestWithParam<TranslationCase> {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
};

// Translate has two outputs: the action it returns for the window to carry out, and the clicks and
// keys it queues in Input. Both are checked, because an event may give one, both or neither: F11
// gives an action and a key, Space a key alone, Quit an action alone.
TEST_P(DesktopInputTest, QueuesWhatThePlayerDid) {
  const TranslationCase& c = GetParam();
  EXPECT_EQ(DesktopInput::Translate(c.event, c.context), c.action);
  // What Translate queued becomes readable when a frame begins, so this has to stand between the
  // translation and the checks below.
  Input::BeginFrame();
  EXPECT_EQ(Input::Clicks(), c.clicks);
  // The whole list is compared, not just the expected key, so a case also fails when an additional
  // key is pressed. With c.key left at None, all nine must be up.
  for (KeyCode key : {KeyCode::Q, KeyCode::Space, KeyCode::Escape, KeyCode::Alpha1, KeyCode::Alpha2,
                      KeyCode::Alpha3, KeyCode::F11, KeyCode::Background, KeyCode::Foreground})
    EXPECT_EQ(Input::GetKeyDown(key), key == c.key) << "key " << static_cast<int>(key);
}

// The lambda at the end turns each case's name into part of the test's name, so names must be
// unique and made of letters and digits. FingerInPixels works out as 0.5 * 1080 = 540 and 0.25 *
// 1920 = 480. The focus and minimise cases expect an action but neither Background nor Foreground,
// so those keys are not Translate's to queue.
INSTANTIATE_TEST_SUITE_P(
    Events, DesktopInputTest,
    ::testing::Values(
        // Mouse points become drawable pixels, so that clicks land where the UI is drawn.
        TranslationCase{.name = "LeftClickInPixels",
                        .event = MouseDown(100, 200),
                        .clicks = {{200.0f, 400.0f}}},
        TranslationCase{.name = "RightClickIgnored",
                        .event = MouseDown(100, 200, SDL_BUTTON_RIGHT)},
        // SDL reports a touch twice; counting both would press a button twice.
        TranslationCase{.name = "MouseCopyOfTouchIgnored",
                        .event = MouseDown(10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
        TranslationCase{.name = "FingerInPixels",
                        .event = FingerDown(0.5f, 0.25f),
                        .clicks = {{540.0f, 480.0f}}},
        TranslationCase{.name = "TouchCopyOfMouseIgnored",
                        .event = FingerDown(0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
        TranslationCase{.name = "Space",
                        .event = KeyDown(SDL_SCANCODE_SPACE, SDLK_SPACE),
                        .key = KeyCode::Space},
        // The developer's key does nothing in a player's window.
        TranslationCase{.name = "QForAPlayer", .event = KeyDown(SDL_SCANCODE_Q, SDLK_q)},
        TranslationCase{.name = "QForADeveloper",
                        .event = KeyDown(SDL_SCANCODE_Q, SDLK_q),
                        .key = KeyCode::Q,
                        .context = kDeveloper},
        TranslationCase{.name = "EscapeDoesNotQuit",
                        .event = KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE),
                        .key = KeyCode::Escape},
        // Fullscreen, the first Escape only leaves it; the game hears nothing.
        TranslationCase{.name = "EscapeLeavesFullscreenFirst",
                        .event = KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE),
                        .action = DesktopInput::Action::LeaveFullscreen,
                        .context = kFullscreen},
        // A layout whose top row types "&" still has the movement key under the finger.
        TranslationCase{.name = "DigitByPosition",
                        .event = KeyDown(SDL_SCANCODE_1, SDLK_AMPERSAND),
                        .key = KeyCode::Alpha1},
        TranslationCase{.name = "KeypadDigit",
                        .event = KeyDown(SDL_SCANCODE_KP_2, SDLK_KP_2),
                        .key = KeyCode::Alpha2},
        TranslationCase{
            .name = "Three", .event = KeyDown(SDL_SCANCODE_3, SDLK_3), .key = KeyCode::Alpha3},
        TranslationCase{.name = "HeldKeyIsOnePress",
                        .event = KeyDown(SDL_SCANCODE_SPACE, SDLK_SPACE, true)},
        TranslationCase{.name = "OtherKeyIgnored", .event = KeyDown(SDL_SCANCODE_A, SDLK_a)},
        TranslationCase{.name = "F11TogglesFullscreen",
                        .event = KeyDown(SDL_SCANCODE_F11, SDLK_F11),
                        .action = DesktopInput::Action::ToggleFullscreen,
                        .key = KeyCode::F11},
        TranslationCase{.name = "QuitEvent", .event = Quit(), .action = DesktopInput::Action::Quit},
        TranslationCase{.name = "WindowClosed",
                        .event = WindowEvent(SDL_WINDOWEVENT_CLOSE),
                        .action = DesktopInput::Action::Quit},
        TranslationCase{.name = "Resized",
                        .event = WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED),
                        .action = DesktopInput::Action::Resized},
        TranslationCase{.name = "MovedToAnotherDisplay",
                        .event = WindowEvent(SDL_WINDOWEVENT_DISPLAY_CHANGED),
                        .action = DesktopInput::Action::Resized},
        TranslationCase{.name = "FocusLost",
                        .event = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                        .action = DesktopInput::Action::FocusLost},
        TranslationCase{.name = "Minimised",
                        .event = WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
                        .action = DesktopInput::Action::Minimised},
        TranslationCase{.name = "Restored",
                        .event = WindowEvent(SDL_WINDOWEVENT_RESTORED),
                        .action = DesktopInput::Action::Restored}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Opening --------------------------------------------------------------------------------

struct OpenCase {
  const char* driver;
  // False means that opening must fail. True merely permits success, so a machine without headless
  // GL still passes as long as the failed open reports an error and cleans up.
  bool mayOpen;
};

// Screen's size is static as well; without the reset, the check for the default width after a
// failed open could read the size of an earlier window.
class DesktopWindowOpenTest : public ::testing::TestWithParam<OpenCase> {
 protected:
  void SetUp() override { Screen::Reset(); }
  void TearDown() override { Screen::Reset(); }
};

// An empty string from Open() means success, and isOpen() has to agree with it. The two branches
// then check opposite promises: an open window has set Screen to its size and has a renderer,
// while a failed one has left Screen and SDL's video subsystem as they were.
TEST_P(DesktopWindowOpenTest, OpensOrSaysWhyAndLeavesNothingBehind) {
  UseVideoDriver(GetParam().driver);
  Engine engine;
  auto& window =
      engine.Install<DesktopWindow>(DesktopWindow::Options{.size = glm::ivec2(540, 960)});
  const std::string error = window.Open();
  test::PinGlDriver();
  EXPECT_EQ(window.isOpen(), error.empty());
  if (!GetParam().mayOpen) {
    EXPECT_FALSE(error.empty()) << "a driver without GL cannot open";
  }
  if (error.empty()) {
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_NE(window.renderer(), nullptr) << "the GL renderer comes with the window";
  } else {
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a failed open keeps no SDL video behind";
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
  }
  // The engine goes on calling the installed window whether or not it opened, so in the failing
  // cases these two frames run with no SDL window or GL context behind them.
  engine.RunFrames(2);  // the hooks of a closed window do nothing
  EXPECT_FALSE(window.quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Drivers, DesktopWindowOpenTest,
                         ::testing::Values(OpenCase{"dummy", false},
                                           OpenCase{"no-such-driver", false},
                                           OpenCase{kHeadlessGlDriver, true}),
                         [](const auto& info) {
                           // GoogleTest does not accept dashes in a parameter's name, so
                           // "no-such-driver" becomes "nosuchdriver".
                           std::string name = info.param.driver;
                           std::erase(name, '-');
                           return name;
                         });

// The driver chosen is the one that can give a GL context, so that the refusal comes from the
// width of 0 and not from the driver. One zero side is enough to make the size invalid.
TEST(DesktopWindowOptionsTest, RefusesAnEmptyWindowBeforeTouchingSdl) {
  UseVideoDriver(kHeadlessGlDriver);
  DesktopWindow window(DesktopWindow::Options{.size = glm::ivec2(0, 960)});
  EXPECT_NE(window.Open(), "");
  EXPECT_FALSE(window.isOpen());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// The same window object is opened twice under different drivers. SDL picks its driver only when
// video starts, so the second attempt can succeed only if the first one shut the subsystem down
// again; otherwise "dummy" would stay in use.
TEST(DesktopWindowOptionsTest, AFailedOpenCanBeRetried) {
  UseVideoDriver("dummy");
  Engine engine;
  auto& window = engine.Install<DesktopWindow>();
  ASSERT_NE(window.Open(), "");
  UseVideoDriver(kHeadlessGlDriver);
  const std::string error = window.Open();
  // Whether a headless GL context exists depends on the machine, so its absence skips the test
  // instead of failing it.
  if (!error.empty()) GTEST_SKIP() << "no headless GL here: " << error;
  test::PinGlDriver();
  EXPECT_TRUE(window.isOpen());
}

// --- An open window -------------------------------------------------------------------------

// Counts the frames handed to it.
class CountingRenderer final : public RenderBackend {
 public:
  // The count lives with the caller because the renderer itself is handed over to the window. The
  // int must therefore stay in scope for as long as frames are run.
  explicit CountingRenderer(int& frames) : frames_(frames) {}
  void RenderFrame(Engine&) override { ++frames_; }

 private:
  int& frames_;
};

// GoogleTest builds a new fixture object for each test, so the engine and its window start afresh,
// while Screen is static and has to be reset by hand. When no window can be opened, SetUp skips:
// the test body does not run, but TearDown still does.
class OpenWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Reset();
    UseVideoDriver(kHeadlessGlDriver);
    // The engine keeps the installed window; the fixture holds a plain pointer that is good for as
    // long as the engine lives.
    window = &engine.Install<DesktopWindow>(DesktopWindow::Options{.size = glm::ivec2(540, 960)});
    if (const std::string error = window->Open(); !error.empty())
      GTEST_SKIP() << "no headless GL here: " << error;
    test::PinGlDriver();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what opening the window said
  }
  void TearDown() override { Screen::Reset(); }

  // The event is taken by value because SDL_PushEvent wants a mutable pointer, and SDL copies it
  // into its queue. A result of 1 means queued; 0 means an event filter dropped it. A failed
  // ASSERT here leaves Push, not the test that called it.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  Engine engine;
  DesktopWindow* window = nullptr;
};

// One Tick takes the events from SDL's queue, translates them and begins the input frame, so both
// are readable as soon as it returns. The click keeps its coordinates because the offscreen window
// has one pixel a point. The second Tick has no new events and shows that the first frame's input
// is dropped.
TEST_F(OpenWindowTest, EventsReachInputInTheSameFrame) {
  Push(MouseDown(100, 200));
  Push(KeyDown(SDL_SCANCODE_SPACE, SDLK_SPACE));
  engine.Tick();
  EXPECT_EQ(Input::Clicks(), std::vector<glm::vec2>{glm::vec2(100.0f, 200.0f)});
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  engine.Tick();
  EXPECT_TRUE(Input::Clicks().empty()) << "a click is seen for one frame only";
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

// Tick merely records the wish to quit; the window stays usable until whoever runs the loop reads
// the flag and acts on it.
TEST_F(OpenWindowTest, QuitIsAFlagNotAnExit) {
  Push(Quit());
  engine.Tick();
  EXPECT_TRUE(window->quitRequested());
  EXPECT_TRUE(window->isOpen());
}

TEST_F(OpenWindowTest, ResizeUpdatesTheScreen) {
  // The SDL window is reached through the GL context that opening made current on this thread.
  // Resizing it directly makes SDL queue a size event, and the next Tick brings Screen up to date
  // from it.
  SDL_Window* sdl = SDL_GL_GetCurrentWindow();
  ASSERT_NE(sdl, nullptr);
  SDL_SetWindowSize(sdl, 600, 800);
  engine.Tick();
  EXPECT_EQ(Screen::width(), 600);
  EXPECT_EQ(Screen::height(), 800);
}

// Each pass pushes a fresh press with no release between them: the first enters fullscreen, the
// second leaves it. Unlike Escape in fullscreen, F11 is also passed on to the game, so the key is
// checked both times.
TEST_F(OpenWindowTest, F11TogglesFullscreenBothWays) {
  for (bool expected : {true, false}) {
    Push(KeyDown(SDL_SCANCODE_F11, SDLK_F11));
    engine.Tick();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F11));
    EXPECT_EQ(window->fullscreen(), expected);
  }
}

// The setting has to survive a swap outside the frame loop and a normal frame, hence the second
// check after both.
TEST_F(OpenWindowTest, UnpacedSwapsDoNotWaitForTheDisplay) {
  window->SetVsync(false);
  EXPECT_FALSE(window->vsyncActive()) << "so the frame pacer holds nothing back either";
  window->PresentBlank();
  engine.Tick();
  EXPECT_FALSE(window->vsyncActive());
}

TEST_F(OpenWindowTest, EveryFrameIsHandedToTheRenderer) {
  int frames = 0;
  // This replaces the GL renderer the window came with, so the three frames draw nothing and are
  // simply counted.
  window->SetRenderer(std::make_unique<CountingRenderer>(frames));
  engine.RunFrames(3);
  EXPECT_EQ(frames, 3);
}

// --- The GL renderer, read back before the swap ---------------------------------------------

class GlRendererTest : public OpenWindowTest {
 protected:
  // The window comes first because both renderers need its GL context. A skip in the base SetUp
  // returns from that function alone, so it has to be looked for here before any GL is used. The
  // renderer built here is separate from the window's own, which lets a test draw a frame and read
  // it back without a swap.
  void SetUp() override {
    OpenWindowTest::SetUp();
    if (IsSkipped()) return;
    std::string error;
    renderer = GlRenderer::Create(error);
    ASSERT_NE(renderer, nullptr) << error;
    auto overlay = GlUiRenderer::Create(error);
    ASSERT_NE(overlay, nullptr) << error;
    // Taken before the overlay is moved into the renderer, because the tests still need it to ask
    // for its cache counts.
    ui = overlay.get();
    renderer->SetOverlay(std::move(overlay));
    sky = std::make_shared<Material>("Sky");
    sky->SetColor("_SkyTint", kSky);
    RenderSettings::setSkybox(sky);
    canvas = &engine.CreateSceneObject("Canvas");
    canvas->Add<Canvas>();
  }
  void TearDown() override {
    // The skybox is a global setting, so it is cleared here or the next test would draw with this
    // one's sky. This also runs after a skipped SetUp, where it changes nothing.
    RenderSettings::setSkybox(nullptr);
    OpenWindowTest::TearDown();
  }

  // An image over a corner rectangle of the canvas, in canvas fractions (y up).
  Image& AddImage(glm::vec2 anchorMin, glm::vec2 anchorMax, Color color) {
    SceneObject& object = engine.CreateSceneObject("Image", &canvas->transform());
    auto& rect = object.Add<UiRect>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    // With no additional size the rectangle is exactly what the anchors span. On the 540 x 960
    // canvas, anchors from (0, 0.5) to (0.5, 1) cover columns 0 to 270 and, counted from the top,
    // rows 0 to 480.
    rect.sizeDelta = glm::vec2(0.0f);
    auto& image = object.Add<Image>();
    image.color = color;
    return image;
  }

  // The pixel at a screen point (origin top left), as drawn before any swap.
  Color PixelAt(int x, int y) {
    // Each call draws a complete frame, so changes made to the scene since the last call are in
    // the pixel, and the renderer's statistics and caches afterwards describe this frame. Tests
    // use PixelAt(0, 0) simply to run a frame.
    renderer->RenderFrame(engine);
    std::array<std::uint8_t, 4> rgba{};
    // GL counts rows from the bottom, so screen row 0 is read as row 959 of 960.
    glReadPixels(x, Screen::height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return Color(rgba[0], rgba[1], rgba[2], rgba[3]) / 255.0f;
  }

  // Alpha is left out. Two steps of 255 are allowed for rounding, as for 0.5, which falls between
  // 127 and 128.
  static void ExpectNear(Color actual, Color expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 2.0f / 255.0f) << i;
  }

  static constexpr Color kSky{0.2f, 0.4f, 0.6f, 1.0f};
  static constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
  // Members of this class are destroyed before those of the base, so the renderer frees its GL
  // objects while the engine's window and its context still exist. Moving it into a base class
  // declared ahead of the engine would reverse that.
  std::unique_ptr<GlRenderer> renderer;
  GlUiRenderer* ui = nullptr;  // owned by the renderer
  std::shared_ptr<Material> sky;
  SceneObject* canvas = nullptr;
};

// The points lie inside the quarter, to its right and below it. If the y axis were turned over,
// the red would appear at (100, 800) instead of (100, 100).
TEST_F(GlRendererTest, UiLandsWhereTheCanvasPutsIt) {
  AddImage({0.0f, 0.5f}, {0.5f, 1.0f}, kRed);  // the upper left quarter
  ExpectNear(PixelAt(100, 100), kRed);
  ExpectNear(PixelAt(400, 100), kSky);
  ExpectNear(PixelAt(100, 800), kSky);
}

TEST_F(GlRendererTest, HorizontalFillCutsFromTheLeft) {
  Image& bar = AddImage({0.0f, 0.0f}, {1.0f, 1.0f}, kRed);
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Horizontal;
  // A quarter of 540 pixels ends the bar at x = 135, between the two points read below.
  bar.setFillAmount(0.25f);
  ExpectNear(PixelAt(100, 480), kRed);
  ExpectNear(PixelAt(300, 480), kSky);
}

TEST_F(GlRendererTest, BoxInFrontOfTheMainCameraIsDrawnInItsColour) {
  SceneObject& eye = engine.CreateSceneObject("Camera");
  eye.setTag("MainCamera");
  eye.Add<Camera>();
  SceneObject& box = engine.CreateSceneObject("Box");
  box.transform().setPosition({0.0f, 0.0f, 5.0f});
  auto& mesh = box.Add<MeshRenderer>();
  auto material = std::make_shared<Material>("Green");
  material->setColor({0.0f, 1.0f, 0.0f, 1.0f});
  mesh.setSharedMaterial(material);
  const Color centre = PixelAt(270, 480);
  // The box is lit, so its exact green depends on the light; loose bounds check the hue without
  // fixing the shading.
  EXPECT_GT(centre.g, 0.3f);
  EXPECT_LT(centre.r, 0.05f);
  ExpectNear(PixelAt(5, 480), kSky);  // the horizon, where the sky has its own colour
}

TEST_F(GlRendererTest, SpriteTexturesAreUploadedOnceAndFreedWithTheirTexture) {
  Image& image = AddImage({0.0f, 0.0f}, {1.0f, 1.0f}, colors::kWhite);
  auto texture = std::make_shared<Texture2D>(2, 2, "Blue");
  texture->Fill({0.0f, 0.0f, 1.0f, 1.0f});
  image.sprite = std::make_shared<Sprite>(Sprite{texture, "Texture/Blue"});
  ExpectNear(PixelAt(270, 480), {0.0f, 0.0f, 1.0f, 1.0f});
  // A second frame with the same sprite: the count below would be 2 if the texture were uploaded
  // again.
  PixelAt(0, 0);
  EXPECT_EQ(ui->cachedTextures(), 1u);
  // The sprite and the local variable both hold the texture, so both have to let go. The cache
  // must not hold it too, or the count could not return to 0 after the next frame.
  image.sprite.reset();
  texture.reset();
  PixelAt(0, 0);
  EXPECT_EQ(ui->cachedTextures(), 0u) << "a texture nobody holds keeps no GL memory";
}

// Plain, textured, cut and again plain images overlap, so drawing them grouped by kind would put
// some in the wrong order. The cut ends at 0.75 * 540 = 405, which is why (100, 800) is green and
// (500, 800) shows the red below. The white corner starts at x = 486 and ends at row 96, around
// (530, 20).
TEST_F(GlRendererTest, QuadsOfEveryKindStayBackToFrontInOneFrame) {
  AddImage({0.0f, 0.0f}, {1.0f, 1.0f}, kRed);
  Image& textured = AddImage({0.0f, 0.0f}, {0.5f, 1.0f}, colors::kWhite);
  auto texture = std::make_shared<Texture2D>(2, 2, "Blue");
  texture->Fill({0.0f, 0.0f, 1.0f, 1.0f});
  textured.sprite = std::make_shared<Sprite>(Sprite{texture, "Texture/Blue"});
  Image& cut = AddImage({0.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f, 0.0f, 1.0f});
  cut.type = ImageType::Filled;
  cut.fillMethod = FillMethod::Horizontal;
  cut.setFillAmount(0.75f);
  AddImage({0.9f, 0.9f}, {1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  ExpectNear(PixelAt(100, 200), {0.0f, 0.0f, 1.0f, 1.0f});  // textured over the red
  ExpectNear(PixelAt(450, 200), kRed);
  ExpectNear(PixelAt(100, 800), {0.0f, 1.0f, 0.0f, 1.0f});  // the cut one over both
  ExpectNear(PixelAt(500, 800), kRed);                      // beyond the cut
  ExpectNear(PixelAt(530, 20), colors::kWhite);
}

TEST_F(GlRendererTest, ChangingTextsDoNotPileUp) {
  SceneObject& label = engine.CreateSceneObject("Timer", &canvas->transform());
  label.Add<UiRect>().sizeDelta = {600.0f, 120.0f};
  Text& text = label.Add<Text>();
  // A new string each frame needs a new raster each frame. Over three times the cache's lifetime
  // the old ones have to be dropped, leaving at most those of the last kTextCacheFrames frames and
  // the current one.
  for (int frame = 0; frame < 3 * GlUiRenderer::kTextCacheFrames; ++frame) {
    text.text = std::to_string(frame);
    PixelAt(0, 0);
  }
  EXPECT_LE(ui->cachedTexts(), static_cast<std::size_t>(GlUiRenderer::kTextCacheFrames + 1));
}

// A label that a tween grows and shrinks again passes through a size a frame: it is rasterised at
// the steps of its scale (eight an octave), not at each size, and at rest it has its own raster.
TEST_F(GlRendererTest, ALabelThatATweenGrowsReusesTheRastersOfItsSizeSteps) {
  SceneObject& label = engine.CreateSceneObject("Perfect", &canvas->transform());
  label.Add<UiRect>().sizeDelta = {900.0f, 300.0f};
  Text& text = label.Add<Text>();
  text.text = "Perfect!";
  text.fontSize = 60;
  PixelAt(0, 0);
  ASSERT_EQ(ui->cachedTexts(), 1u);
  const auto frameAt = [&](float scale) {
    label.transform().setLocalScale(glm::vec3(scale, scale, 1.0f));
    PixelAt(0, 0);
  };
  // Steps of 0.02 from 1.0 to 2.0 make 51 sizes over one doubling. The way back meets the same
  // sizes and should find their rasters instead of adding more. It ends at scale 1, so the label
  // is at rest for the frames that follow.
  for (int step = 0; step <= 50; ++step) frameAt(1.0f + 0.02f * static_cast<float>(step));
  for (int step = 50; step >= 0; --step) frameAt(1.0f + 0.02f * static_cast<float>(step));
  // An octave's eight steps and the raster at rest, of the 51 sizes it went through.
  EXPECT_LE(ui->cachedTexts(), 9u);
  // One frame more than the cache's lifetime, so that the rasters of the intermediate steps have
  // gone unused long enough to be dropped.
  for (int frame = 0; frame <= GlUiRenderer::kTextCacheFrames; ++frame) PixelAt(0, 0);
  EXPECT_EQ(ui->cachedTexts(), 1u) << "at rest: its own raster alone";
}

// Boxes for the renderer's own tests: the main camera at the origin looks along +z.
class GlBoxesTest : public GlRendererTest {
 protected:
  void SetUp() override {
    GlRendererTest::SetUp();
    if (IsSkipped()) return;
    SceneObject& eye = engine.CreateSceneObject("Camera");
    eye.setTag("MainCamera");
    eye.Add<Camera>();
  }
  // Each box gets a material of its own, so a test can change one through sharedMaterial() without
  // touching the others. The size is set on the mesh and the transform's scale stays free for
  // tests to change. The reference belongs to the engine and ends with DestroyNow.
  MeshRenderer& Box(glm::vec3 at, Color color, glm::vec3 size = glm::vec3(1.0f)) {
    SceneObject& box = engine.CreateSceneObject("Box");
    box.transform().setPosition(at);
    auto& mesh = box.Add<MeshRenderer>();
    mesh.size = size;
    auto material = std::make_shared<Material>("Colour");
    material->setColor(color);
    mesh.setSharedMaterial(material);
    return mesh;
  }
  // These are the numbers of the latest frame drawn, so a PixelAt call has to come after the last
  // change to the scene and before reading them.
  const GlRenderer::Stats& Drawn() const { return renderer->lastFrame(); }

  static constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
};

// The near box spans depths 3.5 to 4.5 and the far one 6 to 10. Running both orders of creation
// shows that depth decides and not the order of drawing. The boxes are destroyed at the end of a
// pass, or the second would still contain those of the first.
TEST_F(GlBoxesTest, TheNearerBoxHidesTheFartherWhicheverWasMadeFirst) {
  for (const bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near one made first" : "far one made first");
    MeshRenderer* near = nullptr;
    MeshRenderer* far = nullptr;
    if (nearFirst) near = &Box({0, 0, 4}, kRed);
    far = &Box({0, 0, 8}, kGreen, glm::vec3(4.0f));
    if (!nearFirst) near = &Box({0, 0, 4}, kRed);
    const Color centre = PixelAt(270, 480);
    EXPECT_GT(centre.r, 0.3f);
    EXPECT_LT(centre.g, 0.05f);
    EXPECT_GT(PixelAt(270, 300).g, 0.3f) << "the far box shows around the near one";
    engine.DestroyNow(near->sceneObject());
    engine.DestroyNow(far->sceneObject());
  }
}

TEST_F(GlBoxesTest, ATranslucentBoxTintsWhatIsBehindIt) {
  Box({0, 0, 8}, kBlue, glm::vec3(4.0f));
  // The alpha of 0.5 alone makes this box translucent. Its red has to be blended over the blue
  // already drawn, so both channels must stay visible.
  Box({0, 0, 4}, {1.0f, 0.0f, 0.0f, 0.5f});
  const Color centre = PixelAt(270, 480);
  EXPECT_GT(centre.r, 0.15f);
  EXPECT_GT(centre.b, 0.15f) << "the blue box shows through";
}

TEST_F(GlBoxesTest, AMirroredBoxShowsItsOutsideLikeAnyOther) {
  MeshRenderer& box = Box({0, 0, 5}, kGreen);
  const Color outside = PixelAt(270, 480);
  // A negative scale on one axis reverses the winding of the triangles, so culling that ignored it
  // would drop the outer faces and show the inner ones. The box is symmetric, so the pixel must
  // not change at all.
  box.transform().setLocalScale({-1.0f, 1.0f, 1.0f});
  ExpectNear(PixelAt(270, 480), outside);  // its inside would be lit differently
  ExpectNear(PixelAt(5, 480), kSky);       // the horizon, where the sky has its own colour
}

TEST_F(GlBoxesTest, OnlyBoxesInViewAreDrawnAndAllOpaqueOnesInOneCall) {
  // The centre is at x = 1.7 but the box reaches in to 1.2, so a visibility test on centres alone
  // would lose it.
  Box({1.7f, 0, 4}, kBlue);  // only its edge in view
  PixelAt(0, 0);
  // The cost of a frame with one box is measured and not assumed; ten more boxes with ten more
  // colours must then leave it unchanged.
  const int oneMaterial = Drawn().drawCalls;
  for (int i = 0; i < 10; ++i)
    Box({static_cast<float>(i % 3) - 1.0f, 0, 6.0f + i}, {0.1f * i, 0.5f, 0.2f, 1.0f});
  PixelAt(0, 0);
  EXPECT_EQ(Drawn().drawCalls, oneMaterial) << "eleven materials, the calls of one";
  Box({0, 0, -5}, kRed);   // behind the camera
  Box({100, 0, 5}, kRed);  // far to the side
  Box({0, 0, 600}, kRed);  // beyond the far plane
  PixelAt(0, 0);
  // The edge box and the ten of the loop make 11; the three added last are culled.
  EXPECT_EQ(Drawn().drawn, 11);
  EXPECT_EQ(Drawn().culled, 3);
}

// The sun's shadow: a box floating over the ground darkens the ground where the sun's ray
// through it lands; with blobs only (as on a software rasteriser), it does not.
TEST_F(GlBoxesTest, AShadowMapCastsTheSunsShadowOnTheGround) {
  Box({0, -2.5f, 10}, kGreen, {30.0f, 1.0f, 30.0f});  // the ground, its top at y = -2
  MeshRenderer& floating = Box({0, -0.5f, 8}, kRed, glm::vec3(1.5f));
  // The direction towards the sun. It has to agree with the one the renderer lights with, or the
  // point worked out below would miss the shadow.
  const glm::vec3 sunward = glm::normalize(glm::vec3(-0.5f, 1.2f, 0.4f));
  // Follows the ray from the box's centre at y = -0.5 down the 1.5 units to the ground at -2. The
  // length of the direction cancels out: 1.5 / 1.2 = 1.25, and (0, -0.5, 8) - 1.25 * (-0.5, 1.2,
  // 0.4) gives (0.625, -2, 7.5).
  const glm::vec3 shade = glm::vec3(0, -0.5f, 8) - sunward * (1.5f / sunward.y);
  const glm::vec3 at = Camera::main()->WorldToViewportPoint(shade);
  const int x = static_cast<int>(at.x * Screen::width());
  // Viewport coordinates run from 0 to 1 with y up, while PixelAt counts rows from the top.
  const int y = static_cast<int>((1.0f - at.y) * Screen::height());
  for (const bool map : {true, false}) {
    SCOPED_TRACE(map ? "shadow map" : "blobs");
    std::string error;
    auto shadowed =
        GlRenderer::Create(error, map ? GlRenderer::Shadows::Map : GlRenderer::Shadows::Blobs);
    ASSERT_NE(shadowed, nullptr) << error;
    // PixelAt and Drawn work on the fixture's renderer, so the one under test takes its place for
    // this pass. The swap at the end puts the fixture's own back, and the temporary one is freed
    // while the context is still there.
    std::swap(renderer, shadowed);
    const Color under = PixelAt(x, y);
    // With the box lifted away, the same pixel gives the unshaded ground to compare with, so no
    // absolute brightness has to be known.
    floating.transform().setPosition({0, 30.0f, 8});  // out of the sun's way and the view
    const Color open = PixelAt(x, y);
    floating.transform().setPosition({0, -0.5f, 8});
    if (map) {
      EXPECT_LT(under.g, open.g * 0.8f) << "the ground under the box is in its shadow";
      // Moving the box back draws nothing, so these statistics still belong to the frame with the
      // box lifted.
      EXPECT_GT(Drawn().shadowCasters, 0);
    } else {
      ExpectNear(under, open);
      EXPECT_EQ(Drawn().shadowCasters, 0);
    }
    std::swap(renderer, shadowed);
  }
}

TEST_F(GlBoxesTest, FogTakesTheFarAndAGlowingMaterialShowsItsOwnColourEverywhere) {
  const Color fogColor{0.9f, 0.5f, 0.1f, 1.0f};
  // Fog starts at distance 10 and is complete at 20: the boxes at 40 lie wholly beyond it and the
  // one at 4 before it. The two far boxes meet at x = 0, so columns 250 and 290, either side of
  // the centre column 270, read one each.
  RenderSettings::setFog({true, fogColor, 10.0f, 20.0f});
  MeshRenderer& far = Box({-1.5f, 0, 40}, kGreen, glm::vec3(3.0f));
  MeshRenderer& glowing = Box({1.5f, 0, 40}, kGreen, glm::vec3(3.0f));
  glowing.sharedMaterial()->SetColor("_EmissionColor", kBlue);
  MeshRenderer& near = Box({0, -1.2f, 4}, kGreen, glm::vec3(1.0f));
  ExpectNear(PixelAt(250, 480), fogColor);  // the lit box beyond the fog's end
  ExpectNear(PixelAt(290, 480), kBlue);     // glowing: unlit, unfogged
  EXPECT_GT(PixelAt(270, 700).g, 0.3f) << "a near box stays clear of the fog";
  // The pixel at 250 already had the fog's colour although the far box is not among the two drawn,
  // so a fully fogged box can be left out in front of the sky. With a solid background it cannot,
  // and the count rises to 3.
  EXPECT_EQ(Drawn().drawn, 2) << "against the sky, the fog's colour is all the far box adds";
  Camera::main()->clearFlags = CameraClearFlags::SolidColor;
  ExpectNear(PixelAt(250, 480), fogColor);
  EXPECT_EQ(Drawn().drawn, 3) << "against a background, the fogged box shows";
  Camera::main()->clearFlags = CameraClearFlags::Skybox;
  // Fog is a global setting: clearing it brings the box's green back for the check below and also
  // keeps it out of later tests.
  RenderSettings::setFog({});
  EXPECT_GT(PixelAt(250, 480).g, 0.3f);
  engine.DestroyNow(far.sceneObject());
  engine.DestroyNow(glowing.sceneObject());
  engine.DestroyNow(near.sceneObject());
}

TEST_F(GlBoxesTest, ATexturedMaterialShowsItsTextureTimesItsColour) {
  MeshRenderer& box = Box({0, 0, 4}, {1.0f, 1.0f, 1.0f, 1.0f}, glm::vec3(2.0f));
  // An emissive material is shown unlit, so the result can be compared exactly: (0, 1, 1) times
  // (1, 0.5, 1) is (0, 0.5, 1).
  box.sharedMaterial()->SetColor("_EmissionColor", {1.0f, 0.5f, 1.0f, 1.0f});
  auto texture = std::make_shared<Texture2D>(2, 2, "Skin");
  texture->Fill({0.0f, 1.0f, 1.0f, 1.0f});
  box.sharedMaterial()->setMainTexture(texture);
  ExpectNear(PixelAt(270, 480), {0.0f, 0.5f, 1.0f, 1.0f});
  EXPECT_EQ(renderer->cachedTextures(), 1u);
  // The material and the local variable both hold the texture; the renderer's entry can go only
  // when both have released it. This cache is the mesh renderer's, separate from the overlay's.
  box.sharedMaterial()->setMainTexture(nullptr);
  texture.reset();
  PixelAt(0, 0);
  EXPECT_EQ(renderer->cachedTextures(), 0u) << "a texture nobody holds keeps no GL memory";
}

// A sign's texture is half clear: with the cutout shader the clear half shows what lies
// behind, the rest its colour, and it is drawn with the opaque shapes, not blended.
TEST_F(GlBoxesTest, ACutoutMaterialLeavesOutItsTexturesClearTexels) {
  MeshRenderer& behind = Box({0, 0, 10}, kGreen, glm::vec3(6.0f));
  SceneObject& object = engine.CreateSceneObject("Sign");
  object.transform().setPosition({0, 0, 4});
  auto& sign = object.Add<MeshRenderer>();
  sign.size = glm::vec3(2.0f);
  auto material = std::make_shared<Material>("Sign", MaterialSurface::kCutoutShader);
  material->SetColor("_EmissionColor", kBlue);
  auto texture = std::make_shared<Texture2D>(2, 2, "Sign");
  texture->Fill({1.0f, 1.0f, 1.0f, 1.0f});
  // Both texels of column 0 are cleared, so the sign is split into a left and a right half and not
  // into rows.
  texture->SetPixel(0, 0, {1.0f, 1.0f, 1.0f, 0.0f});
  texture->SetPixel(0, 1, {1.0f, 1.0f, 1.0f, 0.0f});
  material->setMainTexture(texture);
  sign.setSharedMaterial(material);
  const auto pixelOf = [](glm::vec3 point) {
    const glm::vec3 at = Camera::main()->WorldToViewportPoint(point);
    return glm::ivec2(static_cast<int>(at.x * Screen::width()),
                      static_cast<int>((1.0f - at.y) * Screen::height()));
  };
  // The sign's front face is at z = 3 and runs from x = -1 to 1, so 0.7 to either side falls well
  // inside a half. Through the clear half the line of sight reaches the box behind at z = 7 with x
  // about 1.6, within its half width of 3.
  const glm::ivec2 left = pixelOf({-0.7f, 0.0f, 3.0f});
  const glm::ivec2 right = pixelOf({0.7f, 0.0f, 3.0f});
  const Color a = PixelAt(left.x, left.y);
  const Color b = PixelAt(right.x, right.y);
  const auto isGreen = [](Color c) { return c.g > 0.3f && c.b < 0.2f; };
  const auto isBlue = [](Color c) { return c.b > 0.8f && c.g < 0.2f; };
  // Which half of the texture ends up on the left depends on how the face is mapped, so either
  // arrangement passes; two equal halves do not.
  EXPECT_TRUE((isGreen(a) && isBlue(b)) || (isBlue(a) && isGreen(b)))
      << "one half shows the box behind, the other the sign: " << a.r << " " << a.g << " " << a.b
      << " / " << b.r << " " << b.g << " " << b.b;
  EXPECT_EQ(Drawn().faded, 0);
  material->setMainTexture(nullptr);
  engine.DestroyNow(object);
  engine.DestroyNow(behind.sceneObject());
}

// One box is moved, resized, hidden and destroyed between frames, so a renderer that keeps a
// position, size or visibility from an earlier frame fails at the step concerned.
TEST_F(GlBoxesTest, WhatMovesHidesOrGoesIsDrawnAsItIsNow) {
  const Color skyAbove = PixelAt(270, 300);  // the sky grows deeper above the horizon
  MeshRenderer& box = Box({0, 0, 5}, kGreen);
  EXPECT_GT(PixelAt(270, 480).g, 0.3f);
  box.transform().setPosition({0, 30, 5});
  ExpectNear(PixelAt(270, 480), kSky);
  box.transform().setPosition({0, 0, 5});
  // A box this small may still cover the centre pixel, so row 300 is read instead, against the sky
  // measured there before the box existed. At size 3 the box reaches that row.
  box.size = glm::vec3(0.01f);
  ExpectNear(PixelAt(270, 300), skyAbove);
  box.size = glm::vec3(3.0f);
  EXPECT_GT(PixelAt(270, 300).g, 0.3f);
  box.sceneObject().SetActive(false);
  ExpectNear(PixelAt(270, 480), kSky);
  // Shown again first, so that its absence in the last frame is due to its destruction and not to
  // its being hidden.
  box.sceneObject().SetActive(true);
  engine.DestroyNow(box.sceneObject());
  ExpectNear(PixelAt(270, 480), kSky);
  EXPECT_EQ(Drawn().drawn, 0);
}

}  // namespace
}  // namespace hr
