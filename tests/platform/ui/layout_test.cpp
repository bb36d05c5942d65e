// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace hr::test {
namespace {

// Checks where UI elements land in the 1080 x 1920 reference canvas, and how that canvas maps to
// screens of other sizes. The layout tests build elements from anchors, pivot, size and offset,
// then compare their canvas rects through this helper, whose label tells which table row failed.
// Canvas y points up and screen y points down, so a rect's x and y name its lower-left corner in
// the canvas but its upper-left corner on the screen. The fit tests run one body once per screen
// size.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  constexpr float kTolerance = 1e-3f;
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.width, expected.width, kTolerance) << what;
  EXPECT_NEAR(actual.height, expected.height, kTolerance) << what;
}

using LayoutTest = UiFixture;

TEST_F(LayoutTest, AnchorsPivotSizeAndOffsetPlaceTheRectInTheReferenceCanvas) {
  struct Case {
    const char* name;
    Layout layout;
    Rect expected;
  };
  // With equal anchors the size is taken as given and the offset moves the pivot from the anchor
  // point. For the off-centre pivot, x is 540 + 100 - 0.25 * 400 = 540 and y is 960 - 100 - 0.75 *
  // 200 = 710. With spread anchors the size is added to the anchored span, so the top bar is 1080
  // - 100 = 980 wide.
  const Case cases[] = {
      {"centred default", {}, {490, 910, 100, 100}},
      {"lower-left corner", {{0, 0}, {0, 0}, {0, 0}, {200, 50}, {10, 20}}, {10, 20, 200, 50}},
      {"upper-right corner, pivot at its own corner",
       {{1, 1}, {1, 1}, {1, 1}, {300, 100}, {-40, -60}},
       {740, 1760, 300, 100}},
      {"off-centre pivot",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {400, 200}, {100, -100}},
       {540, 710, 400, 200}},
      {"stretched over the whole canvas",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
       {0, 0, 1080, 1920}},
      {"top bar stretched across, inset and pulled down",
       {{0, 1}, {1, 1}, {0.5f, 1}, {-100, 200}, {0, -50}},
       {50, 1670, 980, 200}},
      {"anchors spanning part of the canvas",
       {{0.25f, 0}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
       {270, 0, 540, 960}},
      {"negative size is empty, not flipped",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, 80}, {0, 0}},
       {565, 920, -50, 80}},
  };
  for (const Case& c : cases) {
    SceneObject& object = Element(c.name, c.layout);
    ExpectRect(object.Get<UiRect>()->CanvasRect(), c.expected, c.name);
  }
}

TEST_F(LayoutTest, NestedElementsLayOutInTheirParentsRect) {
  SceneObject& panel = Element("panel", {{0, 0}, {0, 0}, {0, 0}, {500, 400}, {100, 200}});
  // The badge hangs from the panel's upper-right corner at (600, 600). Ten units in from there its
  // own upper-right corner is (590, 590), and taking off 50 x 60 gives (540, 530).
  SceneObject& badge = Element("badge", panel, {{1, 1}, {1, 1}, {1, 1}, {50, 60}, {-10, -10}});
  SceneObject& inner = Element("inner", badge);
  // Insets count from the parent's edges, so the badge's 50 x 60 becomes 40 x 50.
  inner.Get<UiRect>()->Stretch({5, 5}, {5, 5});
  // A plain grouping object without a UiRect passes its parent's rect through.
  SceneObject& group = engine.CreateSceneObject("group", &panel.transform());
  SceneObject& fill = Element("fill", group, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});

  ExpectRect(UiRect::CanvasRectOf(panel), {100, 200, 500, 400}, "panel");
  ExpectRect(UiRect::CanvasRectOf(badge), {540, 530, 50, 60}, "badge");
  ExpectRect(UiRect::CanvasRectOf(inner), {545, 535, 40, 50}, "inner");
  ExpectRect(UiRect::CanvasRectOf(fill), {100, 200, 500, 400}, "fill");
}

TEST_F(LayoutTest, StretchWithInsetsHoldsForAnyPivot) {
  for (glm::vec2 pivot :
       {glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.2f, 0.7f), glm::vec2(1.0f)}) {
    SceneObject& object = Element("stretched");
    auto& rect = *object.Get<UiRect>();
    // The pivot is set before Stretch, which has to choose an offset that suits it. The same
    // insets must give the same rect for each pivot: 1080 - 10 - 30 = 1040 wide and 1920 - 20 - 40
    // = 1860 high.
    rect.pivot = pivot;
    rect.Stretch({10, 20}, {30, 40});
    ExpectRect(rect.CanvasRect(), {10, 20, 1040, 1860},
               "pivot " + std::to_string(pivot.x) + "," + std::to_string(pivot.y));
  }
}

TEST_F(LayoutTest, SetSizeHonoursStretchedAnchors) {
  SceneObject& bar = Element("bar", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {0, 0}});
  auto& rect = *bar.Get<UiRect>();
  // SetSize takes the final size, not the size added to the anchors' span. Across the stretched x
  // axis the bar would be 1080 wide with nothing added, so 500 needs a size delta of -580. The bar
  // stays centred: 540 - 250 = 290.
  rect.SetSize({500, 120});
  EXPECT_EQ(rect.size(), glm::vec2(500, 120));
  ExpectRect(rect.CanvasRect(), {290, 900, 500, 120}, "bar");
}

TEST_F(LayoutTest, OffsetMaxMovesTheUpperCornerAloneForAnyPivot) {
  // A top bar stretched across the top, pulled down under a notch of 80 units.
  for (const glm::vec2 pivot : {glm::vec2{0.5f, 1.0f}, glm::vec2{0.0f, 0.0f}, glm::vec2{0.3f}}) {
    // The same offset places the bar differently for each pivot: with pivot y 1 it spans 1620 to
    // 1820, with pivot y 0 it spans 1820 to 2020. The lower edge is therefore compared with the
    // one measured before, while the upper edge must end at 1840 each time.
    SceneObject& bar = Element("bar", {{0, 1}, {1, 1}, pivot, {0, 200}, {0, -100}});
    auto& rect = *bar.Get<UiRect>();
    const Rect before = rect.CanvasRect();
    rect.setOffsetMax({0.0f, -80.0f});
    const Rect after = rect.CanvasRect();
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f) << "the lower edge stays";
    EXPECT_NEAR(after.x + after.width, 1080.0f, 1e-3f);
    EXPECT_NEAR(after.y + after.height, 1920.0f - 80.0f, 1e-3f);
    EXPECT_NEAR(rect.offsetMax().y, -80.0f, 1e-3f);
    // Removes this bar before the next pivot builds another one under the same name.
    engine.DestroyNow(bar);
  }
}

TEST_F(LayoutTest, LocalScaleGrowsTheElementAboutItsPivot) {
  struct Case {
    const char* name;
    Layout layout;
    glm::vec3 scale;
    Rect expected;
  };
  // Scaling moves each edge away from the pivot point. The default element spans x 490 to 590
  // around 540, so a scale of 2 gives 440 to 640. A mirrored element still reports a positive
  // width, and a zero scale leaves just the pivot point (540, 960).
  const Case cases[] = {
      {"centre pivot keeps the centre", {}, {2, 2, 1}, {440, 860, 200, 200}},
      {"corner pivot keeps the corner",
       {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}},
       {1.5f, 1.5f, 1},
       {100, 100, 150, 150}},
      {"mirrored covers the same points", {}, {-1, 1, 1}, {490, 910, 100, 100}},
      {"zero scale is empty", {}, {0, 0, 1}, {540, 960, 0, 0}},
  };
  for (const Case& c : cases) {
    SceneObject& object = Element(c.name, c.layout);
    object.transform().setLocalScale(c.scale);
    ExpectRect(UiRect::CanvasRectOf(object), c.expected, c.name);
  }
}

TEST_F(LayoutTest, ParentScaleShrinksChildrenTowardsTheParentsPivot) {
  SceneObject& popup =
      Element("popup", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0}});
  SceneObject& close = Element("close", popup, {{1, 1}, {1, 1}, {1, 1}, {100, 100}, {0, 0}});
  popup.transform().setLocalScale({0.5f, 0.5f, 1});
  // Unscaled, the button's lower-left corner is (640, 1060). Halving its distance from the popup's
  // pivot (540, 960) gives (590, 1010), and its size halves too.
  ExpectRect(UiRect::CanvasRectOf(close), {590, 1010, 50, 50}, "close");
  close.transform().setLocalScale({2, 2, 1});
  // The button's own scale works about its upper-right corner, so it grows down and left to 100 x
  // 100 while that corner stays at (640, 1060).
  ExpectRect(UiRect::CanvasRectOf(close), {540, 960, 100, 100}, "close scaled back");
}

TEST_F(LayoutTest, TheCanvasObjectsOwnRectIsIgnored) {
  // Neither this size nor the scale of 3 may reach the canvas rect or its children, which start
  // from the full reference size.
  canvasObject->Add<UiRect>().sizeDelta = {10, 10};
  canvasObject->transform().setLocalScale({3, 3, 3});
  ExpectRect(UiRect::CanvasRectOf(*canvasObject), {0, 0, 1080, 1920}, "canvas");
  ExpectRect(UiRect::CanvasRectOf(Element("child")), {490, 910, 100, 100}, "child");
}

struct FitCase {
  int width, height;
  // The smaller of width / 1080 and height / 1920, so that neither side of the canvas is cut off.
  float scale;
  glm::vec2 canvasTopLeftOnScreen;
};

class CanvasFitTest : public ::testing::TestWithParam<FitCase> {
 protected:
  void SetUp() override { Screen::SetSize(GetParam().width, GetParam().height); }
};

TEST_P(CanvasFitTest, WholeCanvasFitsCentredAndPointsRoundTrip) {
  const FitCase& c = GetParam();
  EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), c.scale);
  // The canvas's top edge is y 1920, which maps to the smallest screen y it covers.
  const glm::vec2 topLeft = Canvas::CanvasToScreen(glm::vec2(0, 1920));
  EXPECT_NEAR(topLeft.x, c.canvasTopLeftOnScreen.x, 1e-3f);
  EXPECT_NEAR(topLeft.y, c.canvasTopLeftOnScreen.y, 1e-3f);
  const glm::vec2 lowerLeft = Canvas::CanvasToScreen(glm::vec2(0, 0));
  EXPECT_NEAR(lowerLeft.y, c.canvasTopLeftOnScreen.y + 1920 * c.scale, 1e-3f) << "y points down";
  const glm::vec2 centre = Canvas::CanvasToScreen(Canvas::kReferenceSize * 0.5f);
  EXPECT_NEAR(centre.x, c.width * 0.5f, 1e-3f);
  EXPECT_NEAR(centre.y, c.height * 0.5f, 1e-3f);
  for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(1080, 1920), glm::vec2(123, 1500)}) {
    const glm::vec2 back = Canvas::ScreenToCanvas(Canvas::CanvasToScreen(p));
    EXPECT_NEAR(back.x, p.x, 1e-2f);
    EXPECT_NEAR(back.y, p.y, 1e-2f);
  }
  // The rect overload has to turn the corner over as well: a canvas rect given by its lower left
  // comes back with its upper left.
  const Rect onScreen = Canvas::CanvasToScreen(Rect{0, 0, 1080, 1920});
  EXPECT_NEAR(onScreen.x, c.canvasTopLeftOnScreen.x, 1e-3f);
  EXPECT_NEAR(onScreen.y, c.canvasTopLeftOnScreen.y, 1e-3f);
  EXPECT_NEAR(onScreen.width, 1080 * c.scale, 1e-3f);
}

// On 1920 x 1080 the height decides: 1080 / 1920 = 0.5625. The canvas is then 1080 * 0.5625 =
// 607.5 pixels wide, which leaves (1920 - 607.5) / 2 = 656.25 on each side. On 1080 x 2400 the
// width decides and 240 pixels stay free above and below.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasFitTest,
    ::testing::Values(FitCase{1080, 1920, 1.0f, {0, 0}}, FitCase{540, 960, 0.5f, {0, 0}},
                      FitCase{1080, 2400, 1.0f, {0, 240}},
                      FitCase{1920, 1080, 0.5625f, {656.25f, 0}},
                      FitCase{800, 1000, 1000.0f / 1920.0f, {400 - 540 * 1000.0f / 1920.0f, 0}}));

}  // namespace
}  // namespace hr::test
