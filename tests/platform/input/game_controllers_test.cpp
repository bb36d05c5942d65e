// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/input/GameControllers.h"
#include "platform/sdk/DesktopHaptics.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/PadNavigation.h"

namespace hr {
namespace {

// A controller of the standard layout on SDL's virtual joystick driver, as plugging one in
// would make it; it remembers the rumbles it was asked for.
class VirtualPad final {
 public:
  struct Rumble {
    Uint16 low, high;
  };

  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Every button and axis of the layout, so that virtual button i is controller button i.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Virtual pad";
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
      return 0;
    };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index);
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void Unplug() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  // Down, then up again in the next update, as a tap.
  void Tap(SDL_GameControllerButton button) { Set(button, SDL_PRESSED); }
  void Release(SDL_GameControllerButton button) { Set(button, SDL_RELEASED); }
  void Tilt(SDL_GameControllerAxis axis, Sint16 value) {
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick_, axis, value), 0) << SDL_GetError();
  }

  std::vector<Rumble> rumbles;

 private:
  void Set(SDL_GameControllerButton button, Uint8 state) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick_, button, state), 0) << SDL_GetError();
  }

  SDL_Joystick* joystick_ = nullptr;
};

class GameControllersTest : public ::testing::Test {
 protected:
  // The joystick driver stays up for the pads between a Stop and a Start, as it does for any
  // other user of SDL's joysticks.
  void SetUp() override {
    Input::Reset();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    ASSERT_TRUE(GameControllers::Start()) << SDL_GetError();
    Drain();
  }
  void TearDown() override {
    GameControllers::Stop();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    Input::Reset();
    Haptics::Reset();
  }

  // What the window does every frame: SDL's events handed over, then the frame's input.
  static std::vector<KeyCode> Drain() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) GameControllers::Handle(event);
    Input::BeginFrame();
    return Input::KeysDown();
  }
  static std::vector<KeyCode> TapAndDrain(VirtualPad& pad, SDL_GameControllerButton button) {
    pad.Tap(button);
    std::vector<KeyCode> keys = Drain();
    pad.Release(button);
    Drain();
    return keys;
  }
};

TEST_F(GameControllersTest, ButtonsPressTheMovementButtonsLeftToRightStartAndBackPause) {
  const struct {
    SDL_GameControllerButton button;
    KeyCode key;
    KeyCode presses;  // the shortcut it presses where one is bound to that
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_X, KeyCode::Alpha1, KeyCode::Alpha1},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::Alpha1, KeyCode::Alpha1},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::PadLeft, KeyCode::Alpha1},
      {SDL_CONTROLLER_BUTTON_A, KeyCode::PadA, KeyCode::Alpha2},
      {SDL_CONTROLLER_BUTTON_Y, KeyCode::Alpha2, KeyCode::Alpha2},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::PadUp, KeyCode::Alpha2},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::PadDown, KeyCode::Alpha2},
      {SDL_CONTROLLER_BUTTON_B, KeyCode::Alpha3, KeyCode::Alpha3},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::Alpha3, KeyCode::Alpha3},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::PadRight, KeyCode::Alpha3},
      {SDL_CONTROLLER_BUTTON_START, KeyCode::Start, KeyCode::Start},
      {SDL_CONTROLLER_BUTTON_BACK, KeyCode::Escape, KeyCode::Escape},
      {SDL_CONTROLLER_BUTTON_GUIDE, KeyCode::None, KeyCode::None},  // the system's own
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, KeyCode::None, KeyCode::None},
  };
  VirtualPad pad;
  Drain();
  ASSERT_EQ(GameControllers::connected(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    EXPECT_EQ(GameControllers::KeyFor(c.button), c.key);
    EXPECT_EQ(PadNavigation::ShortcutOf(c.key), c.presses);
    const std::vector<KeyCode> expected =
        c.key == KeyCode::None ? std::vector<KeyCode>{} : std::vector<KeyCode>{c.key};
    EXPECT_EQ(TapAndDrain(pad, c.button), expected) << "one press, none on release";
  }
}

// The left stick is a second d-pad: one press a push, none for holding it there, for pushing
// it further or for a stick that rests a little off centre.
TEST_F(GameControllersTest, PushingTheLeftStickPressesTheDpadOnce) {
  using Keys = std::vector<KeyCode>;
  const struct {
    SDL_GameControllerAxis axis;
    Sint16 value;
    Keys heard;
  } moves[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 8000, {}},  // resting off centre
      {SDL_CONTROLLER_AXIS_LEFTX, 24000, {KeyCode::PadRight}},
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, {}},
      {SDL_CONTROLLER_AXIS_LEFTX, 15000, {}},  // on its way back, not in yet
      {SDL_CONTROLLER_AXIS_LEFTX, 24000, {}},
      {SDL_CONTROLLER_AXIS_LEFTX, 0, {}},
      {SDL_CONTROLLER_AXIS_LEFTX, 24000, {KeyCode::PadRight}},
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, {}},  // flung across: back through the middle first
      {SDL_CONTROLLER_AXIS_LEFTX, 0, {}},
      {SDL_CONTROLLER_AXIS_LEFTX, -24000, {KeyCode::PadLeft}},
      {SDL_CONTROLLER_AXIS_LEFTY, -24000, {KeyCode::PadUp}},  // up is negative
      {SDL_CONTROLLER_AXIS_LEFTY, 0, {}},
      {SDL_CONTROLLER_AXIS_LEFTY, 24000, {KeyCode::PadDown}},
      {SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}},  // the other stick is not the d-pad
  };
  VirtualPad pad;
  Drain();
  for (const auto& move : moves) {
    SCOPED_TRACE(std::string(SDL_GameControllerGetStringForAxis(move.axis)) + " " +
                 std::to_string(move.value));
    pad.Tilt(move.axis, move.value);
    EXPECT_EQ(Drain(), move.heard);
  }
}

TEST_F(GameControllersTest, ControllersPluggedInAndOutWhileTheGameRuns) {
  EXPECT_EQ(GameControllers::connected(), 0);
  auto first = std::make_unique<VirtualPad>();
  Drain();
  EXPECT_EQ(GameControllers::connected(), 1);
  {
    VirtualPad second;
    Drain();
    EXPECT_EQ(GameControllers::connected(), 2);
    EXPECT_EQ(TapAndDrain(second, SDL_CONTROLLER_BUTTON_B), std::vector<KeyCode>{KeyCode::Alpha3})
        << "either plays";
  }
  Drain();
  EXPECT_EQ(GameControllers::connected(), 1);
  EXPECT_EQ(TapAndDrain(*first, SDL_CONTROLLER_BUTTON_X), std::vector<KeyCode>{KeyCode::Alpha1});
  first.reset();
  Drain();
  EXPECT_EQ(GameControllers::connected(), 0);
  EXPECT_FALSE(GameControllers::Play({0x1000, 0x1000, 10})) << "nothing left to rumble";
  // A controller connected before anyone started looking counts from the first Start.
  GameControllers::Stop();
  VirtualPad early;
  ASSERT_TRUE(GameControllers::Start());
  EXPECT_EQ(GameControllers::connected(), 1);
  Drain();
  EXPECT_EQ(GameControllers::connected(), 1) << "SDL's own announcement opens it only once";
}

TEST_F(GameControllersTest, HapticsRumbleWhateverControllerIsThereWhenTheyPlay) {
  Haptics::Use(std::make_unique<DesktopHaptics>());
  std::vector<std::string> rendered;
  const Connection watch =
      Haptics::onPlayed().Connect([&](const HapticEvent& e) { rendered.emplace_back(e.rendered); });
  EXPECT_FALSE(Haptics::IsSupported()) << "no controller yet";
  Haptics::Vibrate();
  {
    VirtualPad pad;  // plugged in after the game asked
    Drain();
    Haptics::Vibrate();
    Haptics::Play(HapticPreset::SoftImpact);
    EXPECT_TRUE(Haptics::IsSupported());
    ASSERT_EQ(pad.rumbles.size(), 2u);
    EXPECT_EQ(pad.rumbles[1].low, 0x4000);
    EXPECT_EQ(pad.rumbles[1].high, 0x1800);
  }
  Drain();
  Haptics::Play(HapticPreset::SoftImpact);
  EXPECT_EQ(rendered, (std::vector<std::string>{"shake", "rumble", "rumble", "none"}));
  // The stand-in's own record is the same whatever felt it.
  EXPECT_EQ(Haptics::plays(), 4);
  EXPECT_EQ(Haptics::lastPreset(), HapticPreset::SoftImpact);
}

}  // namespace
}  // namespace hr
