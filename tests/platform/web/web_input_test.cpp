// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/engine/Input.h"
#include "platform/web/WebInput.h"

namespace hr {
namespace {

// A canvas of 390 x 844 CSS pixels at three device pixels each, as a phone shows the page.
constexpr DesktopInput::Context kPhone{{390, 844}, {1170, 2532}};

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event Down(SDL_FingerID id, float x, float y) {
  return Finger(SDL_FINGERDOWN, id, x, y);
}
SDL_Event Up(SDL_FingerID id, float x = 0.5f, float y = 0.5f) {
  return Finger(SDL_FINGERUP, id, x, y);
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Two buttons side by side across the middle of the canvas, as targets of the fingers.
const int kLeftButton = 1;
const int kRightButton = 2;
const void* TwoButtons(glm::vec2 at) {
  if (at.y < 1000.0f || at.y > 1500.0f) return nullptr;
  return at.x < 585.0f ? &kLeftButton : &kRightButton;
}

class WebInputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }

  std::vector<glm::vec2> Clicks(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& event : events) input_.Translate(event, kPhone);
    Input::BeginFrame();
    return Input::Clicks();
  }

  WebInput input_{&TwoButtons};
};

TEST_F(WebInputTest, ATapClicksWhereTheFingerLiftsInDevicePixels) {
  EXPECT_EQ(Clicks({Down(7, 0.5f, 0.25f)}), std::vector<glm::vec2>{});
  EXPECT_EQ(Clicks({Up(7, 0.5f, 0.25f)}), (std::vector<glm::vec2>{{585.0f, 633.0f}}));
}

// A press is the finger's lift on what it came down on, as a click of the mouse is: sliding
// within the button still presses it, sliding off it (onto the next, or onto nothing) does not.
TEST_F(WebInputTest, AFingerPressesOnlyWhereItLiftsOnWhatItCameDownOn) {
  struct Case {
    const char* what;
    glm::vec2 down, up;
    std::size_t clicks;
  };
  const Case cases[] = {
      {"within the left button", {0.1f, 0.5f}, {0.4f, 0.55f}, 1},
      {"off the left onto the right", {0.4f, 0.5f}, {0.6f, 0.5f}, 0},
      {"off the right onto nothing", {0.6f, 0.5f}, {0.6f, 0.1f}, 0},
      {"from nothing onto a button", {0.6f, 0.1f}, {0.6f, 0.5f}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Clicks({Down(1, c.down.x, c.down.y), Up(1, c.up.x, c.up.y)}).size(), c.clicks)
        << c.what;
  }
}

// A thumb resting on the glass: the other thumb's taps meanwhile press nothing, and once the
// first is lifted the next tap counts again.
TEST_F(WebInputTest, AFingerThatComesDownWhileAnotherIsOnTheGlassPressesNothing) {
  EXPECT_EQ(Clicks({Down(1, 0.2f, 0.5f), Down(2, 0.8f, 0.5f), Up(2, 0.8f, 0.5f),
                    Down(3, 0.6f, 0.5f), Up(3, 0.6f, 0.5f)})
                .size(),
            0u);
  EXPECT_EQ(input_.fingersDown(), 1u);
  EXPECT_EQ(Clicks({Up(1, 0.2f, 0.5f), Down(4, 0.7f, 0.5f), Up(4, 0.7f, 0.5f)}),
            (std::vector<glm::vec2>{{234.0f, 1266.0f}, {819.0f, 1266.0f}}));
}

// The browser lifts no finger of a page that was hidden mid-touch; the page starts afresh.
TEST_F(WebInputTest, AHiddenPageForgetsTheFingersOnItAndSaysSo) {
  Clicks({Down(1, 0.5f, 0.5f)});
  EXPECT_EQ(input_.Translate(Window(SDL_WINDOWEVENT_HIDDEN), kPhone), WebInput::Action::Hidden);
  EXPECT_EQ(input_.Translate(Window(SDL_WINDOWEVENT_SHOWN), kPhone), WebInput::Action::Shown);
  EXPECT_EQ(Clicks({Up(1), Down(2, 0.5f, 0.5f), Up(2)}).size(), 1u);
}

TEST_F(WebInputTest, TheMouseCopiesOfTouchesAndTheTouchCopiesOfTheMouseCountOnce) {
  SDL_Event copy{};
  copy.type = SDL_MOUSEBUTTONDOWN;
  copy.button.button = SDL_BUTTON_LEFT;
  copy.button.which = SDL_TOUCH_MOUSEID;
  SDL_Event mouse = copy;
  mouse.button.which = 0;
  mouse.button.x = 100;
  mouse.button.y = 200;
  EXPECT_EQ(Clicks({Down(1, 0.5f, 0.5f), copy, Up(1)}).size(), 1u);
  EXPECT_EQ(Clicks({Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f, SDL_MOUSE_TOUCHID), mouse}),
            (std::vector<glm::vec2>{{300.0f, 600.0f}}));
}

// Focus goes elsewhere (another window, the browser's address bar) while the page still shows:
// the game plays on. The page's size follows its canvas.
TEST_F(WebInputTest, OnlyHidingPausesAndResizingIsReported) {
  EXPECT_EQ(input_.Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST), kPhone), WebInput::Action::None);
  EXPECT_EQ(input_.Translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED), kPhone),
            WebInput::Action::Resized);
}

}  // namespace
}  // namespace hr
