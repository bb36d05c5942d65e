// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Gui.h"

namespace hr::test {
namespace {

// Draws its buttons every frame and records, per frame, which of them reported a click.
class DebugPanel final : public Behaviour<DebugPanel> {
 public:
  struct Entry {
    Rect rect;
    std::string label;
  };
  std::vector<Entry> buttons;
  std::vector<std::vector<std::string>> frames;
  std::function<void()> duringGui;

  void OnDebugGui() override {
    // One entry is added per pass even when no button reports a click, so an empty list means
    // "drawn, nothing clicked".
    auto& clicked = frames.emplace_back();
    for (const Entry& b : buttons)
      if (Gui::Button(b.rect, b.label)) clicked.push_back(b.label);
    // Runs after the buttons, so whatever it asks of Gui comes too late for this pass's Button
    // calls.
    if (duringGui) duringGui();
  }
};

using Labels = std::vector<std::string>;

class GuiTest : public ::testing::Test {
 protected:
  GuiTest() {
    Screen::SetSize(1080, 1920);
    gui = &engine.Install<Gui>();
    panel = &engine.CreateSceneObject("debug").Add<DebugPanel>();
    // Skip covers y 20 to 80 and Win y 100 to 160, which leaves a gap of 20 pixels that belongs to
    // neither.
    panel->buttons = {{{20, 20, 200, 60}, "Skip"}, {{20, 100, 200, 60}, "Win"}};
  }
  // Counts back from the latest pass. At least fromEnd + 1 passes must have run, or the unsigned
  // subtraction wraps and indexes far out of the vector.
  const Labels& Frame(std::size_t fromEnd = 0) const {
    return panel->frames[panel->frames.size() - 1 - fromEnd];
  }

  Engine engine;
  Gui* gui = nullptr;
  DebugPanel* panel = nullptr;
};

TEST_F(GuiTest, APointerClickInsideTheRectIsTrueInThatFrameOnly) {
  engine.Tick();
  Input::QueueClick({100, 130});  // screen pixels, y down: inside "Win"
  engine.Tick();
  EXPECT_EQ(Frame(), Labels{"Win"});
  engine.Tick();
  EXPECT_TRUE(Frame().empty());
  Input::QueueClick({100, 90});  // in the gap between the two
  engine.Tick();
  EXPECT_TRUE(Frame().empty());
}

TEST_F(GuiTest, ClickByLabelFiresInTheNextPassOnly) {
  EXPECT_FALSE(gui->ClickLabel("Skip")) << "nothing drawn yet: refused, not kept for later";
  engine.Tick();
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(gui->ClickLabel("Skip"));
  // A refused label leaves the accepted request for Skip in place, as the next pass shows.
  EXPECT_FALSE(gui->ClickLabel("Lose"));
  engine.Tick();
  EXPECT_EQ(Frame(), Labels{"Skip"});
  engine.Tick();
  EXPECT_TRUE(Frame().empty());
}

TEST_F(GuiTest, ARequestMadeDuringThePassIsForTheNextOne) {
  engine.Tick();
  bool asked = false;
  panel->duringGui = [&] {
    // The flag makes the panel ask once only, so the click seen in the second tick comes from this
    // one request.
    if (!asked) asked = gui->ClickLabel("Win");
  };
  engine.Tick();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(Frame().empty());
  engine.Tick();
  EXPECT_EQ(Frame(), Labels{"Win"});
}

TEST_F(GuiTest, EachClickIsTakenByTheFirstButtonThatMatches) {
  // The point (150, 150) lies in both A (0 to 300) and B (100 to 400), and A is drawn first. The
  // third button shares A's label but not its area.
  panel->buttons = {{{0, 0, 300, 300}, "A"}, {{100, 100, 300, 300}, "B"}, {{0, 500, 50, 50}, "A"}};
  engine.Tick();
  Input::QueueClick({150, 150});
  engine.Tick();
  EXPECT_EQ(Frame(), Labels{"A"});
  gui->ClickLabel("A");
  engine.Tick();
  EXPECT_EQ(Frame(), Labels{"A"}) << "only the first of two equal labels";
}

TEST_F(GuiTest, TheFramesButtonsAreRecordedForTheRenderer) {
  engine.Tick();
  ASSERT_EQ(gui->lastFrame().size(), 2u);
  EXPECT_EQ(gui->lastFrame()[1].label, "Win");
  EXPECT_EQ(gui->lastFrame()[1].rect, (Rect{20, 100, 200, 60}));
  // The panel keeps its button list. The record empties because a disabled panel makes no Button
  // calls.
  panel->setEnabled(false);
  engine.Tick();
  EXPECT_TRUE(gui->lastFrame().empty()) << "a button not drawn this frame is gone";
}

TEST_F(GuiTest, OutsideTheGuiPassNoButtonIsEverClicked) {
  engine.Tick();
  gui->ClickLabel("Skip");
  // Same rect and label as the pending request, but made between ticks: it must return false and
  // leave the request for the next pass.
  EXPECT_FALSE(Gui::Button({20, 20, 200, 60}, "Skip"));
  engine.Tick();
  EXPECT_EQ(Frame(), Labels{"Skip"}) << "the stray call neither took the request nor counted";
}

}  // namespace
}  // namespace hr::test
