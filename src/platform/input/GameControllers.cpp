// SPDX-License-Identifier: MIT
#include "platform/input/GameControllers.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace hr {
namespace {

// The left stick is a second d-pad: pushed past kStickPush it presses the d-pad's key of that
// direction once, and presses again only after coming back inside kStickRest, so that a stick
// held over or resting a little off centre presses nothing more.
constexpr int kStickPush = 20000;  // of 32767
constexpr int kStickRest = 10000;

struct Connected {
  SDL_JoystickID id = -1;
  SDL_GameController* controller = nullptr;
  int stickX = 0;  // the direction the stick is pushed, -1, 0 or 1, along each axis
  int stickY = 0;
};

struct ControllersState {
  int users = 0;
  std::vector<Connected> connected;
};

// Never destroyed: a haptics backend may stop its use of the controllers at exit, after the
// statics of this file would be gone.
ControllersState& State() {
  static auto* state = new ControllersState();
  return *state;
}

void Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  auto& connected = State().connected;
  // A controller present at Start is announced again by SDL's own "added" event.
  if (std::any_of(connected.begin(), connected.end(),
                  [id](const Connected& c) { return c.id == id; }))
    return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  connected.push_back({id, controller});
  const char* name = SDL_GameControllerName(controller);
  Debug::Log(std::string("GameControllers: connected ") + (name ? name : "a controller"));
}

void Close(SDL_JoystickID id) {
  auto& connected = State().connected;
  const auto it = std::find_if(connected.begin(), connected.end(),
                               [id](const Connected& c) { return c.id == id; });
  if (it == connected.end()) return;
  Debug::Log("GameControllers: a controller was unplugged");
  SDL_GameControllerClose(it->controller);
  connected.erase(it);
}

void MoveStick(const SDL_ControllerAxisEvent& event) {
  const bool across = event.axis == SDL_CONTROLLER_AXIS_LEFTX;
  if (!across && event.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  auto& connected = State().connected;
  const auto it = std::find_if(connected.begin(), connected.end(),
                               [&](const Connected& c) { return c.id == event.which; });
  if (it == connected.end()) return;
  int& pushed = across ? it->stickX : it->stickY;
  const int value = event.value;
  if (pushed != 0) {
    if (std::abs(value) < kStickRest) pushed = 0;
    return;
  }
  if (std::abs(value) < kStickPush) return;
  pushed = value > 0 ? 1 : -1;
  // SDL's stick axes grow to the right and downwards.
  if (across)
    Input::QueueKeyDown(pushed > 0 ? KeyCode::PadRight : KeyCode::PadLeft);
  else
    Input::QueueKeyDown(pushed > 0 ? KeyCode::PadDown : KeyCode::PadUp);
}

}  // namespace

bool GameControllers::Start() {
  ControllersState& state = State();
  if (state.users > 0) {
    ++state.users;
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  ++state.users;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
  return true;
}

void GameControllers::Stop() {
  ControllersState& state = State();
  if (state.users == 0 || --state.users > 0) return;
  for (const Connected& c : state.connected) SDL_GameControllerClose(c.controller);
  state.connected.clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GameControllers::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (State().users > 0) Open(event.cdevice.which);  // a device index
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);  // an instance id
      return true;
    case SDL_CONTROLLERAXISMOTION:
      MoveStick(event.caxis);
      return true;
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERBUTTONUP:
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      if (const KeyCode key = KeyFor(event.cbutton.button); key != KeyCode::None)
        Input::QueueKeyDown(key);
      return true;
    default:
      return false;
  }
}

int GameControllers::connected() {
  return static_cast<int>(State().connected.size());
}

bool GameControllers::CanRumble() {
  const auto& connected = State().connected;
  return std::any_of(connected.begin(), connected.end(), [](const Connected& c) {
    return SDL_GameControllerHasRumble(c.controller) == SDL_TRUE;
  });
}

bool GameControllers::Play(const Rumble& rumble) {
  bool played = false;
  for (const Connected& c : State().connected)
    if (SDL_GameControllerHasRumble(c.controller) &&
        SDL_GameControllerRumble(c.controller, rumble.low, rumble.high, rumble.milliseconds) == 0)
      played = true;
  return played;
}

KeyCode GameControllers::KeyFor(int button) {
  // The movement buttons lie left, middle and right along the bottom of the screen, and so do
  // the face buttons along the lower arc of the pad (X, A, B), the shoulders (left, right) and
  // the d-pad's arms; Y, above A, is the middle one too. The d-pad and A have keys of their
  // own, which press those same movement buttons in a run and get around menus elsewhere.
  switch (button) {
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return KeyCode::Alpha1;
    case SDL_CONTROLLER_BUTTON_Y:
      return KeyCode::Alpha2;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return KeyCode::Alpha3;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::PadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::PadDown;
    case SDL_CONTROLLER_BUTTON_A:
      return KeyCode::PadA;
    case SDL_CONTROLLER_BUTTON_START:
      return KeyCode::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
      return KeyCode::Escape;  // the pause menu, as the keyboard's Escape in a window
    default:
      return KeyCode::None;
  }
}

}  // namespace hr
