// SPDX-License-Identifier: MIT
#include "ui/RivalMarker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

#include "gameplay/FakeRunner.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "ui/RaceProgress.h"

namespace {

// Each frame works out the rival's lead, decides from it whether the pointer shows, then projects
// a point above the rival's head onto the canvas and moves the pointer and label there. Place
// keeps that point when it is in view inside the allowed area, and otherwise slides it to the
// area's border with a direction, from which ArrowFor picks the glyph. The result stays in
// placement_, which the getters read between frames.
constexpr float kTiny = 1e-4f;

bool Inside(glm::vec2 point, glm::vec2 low, glm::vec2 high) {
  return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
}

}  // namespace

RivalMarker::Placement RivalMarker::Place(glm::vec2 projected, bool inFront, glm::vec2 areaMin,
                                          glm::vec2 areaMax) {
  Placement placement;
  if (inFront && Inside(projected, areaMin, areaMax)) {
    placement.point = projected;
    return placement;
  }
  const glm::vec2 centre = (areaMin + areaMax) / 2.0f;
  const glm::vec2 half = glm::max((areaMax - areaMin) / 2.0f, glm::vec2(0.0f));
  glm::vec2 away = projected - centre;
  // Behind the camera the projection comes out mirrored through the centre.
  if (!inFront) away = -away;
  // Right behind (or on the centre line): straight ahead is up the screen.
  if (glm::length(away) < kTiny) away = {0.0f, 1.0f};
  const float inf = std::numeric_limits<float>::infinity();
  // Each factor stretches `away` until it meets a side of the area, and the smaller one is met
  // first. With half (540, 960) and away (1080, 480), tx is 0.5 and ty is 2, so the point lies 540
  // right of the centre and 240 up. Infinity leaves the choice to the other axis.
  const float tx = std::abs(away.x) > kTiny ? half.x / std::abs(away.x) : inf;
  const float ty = std::abs(away.y) > kTiny ? half.y / std::abs(away.y) : inf;
  placement.clamped = true;
  placement.point = centre + away * std::min(tx, ty);
  placement.direction = glm::normalize(away);
  return placement;
}

std::string_view RivalMarker::ArrowFor(glm::vec2 direction) {
  // Counter-clockwise from the right, one glyph an eighth of a turn.
  static constexpr std::string_view kArrows[] = {"\u25B6", "\u25E5", "\u25B2", "\u25E4",
                                                 "\u25C0", "\u25E3", "\u25BC", "\u25E2"};
  const float angle = std::atan2(direction.y, direction.x);
  // Up, (0, 1), is two eighths of a turn and picks index 2; down, (0, -1), rounds to -2, which the
  // mask turns into 6.
  const int octant =
      static_cast<int>(std::lround(angle / (glm::two_pi<float>() / 8.0f))) & 7;  // -4..4 wraps
  return kArrows[octant];
}

void RivalMarker::OnFrame() {
  const TestControl* level = TestControl::Instance.get();
  const SimpleRunnerControl* runner = level ? level->Runner.get() : nullptr;
  const FakeRunner* rival = runner ? runner->fakeRunner.get() : nullptr;
  const hr::Camera* camera = hr::Camera::main();
  const RaceProgress::Race race = level ? RaceProgress::Of(*level) : RaceProgress::Race{};
  const bool racing =
      race.running && runner->IsRun && rival && rival->sceneObject().isShown() && camera;
  lead_ = race.running ? race.rival - race.runner : 0.0f;
  if (!racing) {
    Show(false);
    return;
  }
  // At a lead of 0.3 m the pointer keeps the state it had: too little to appear, enough to stay.
  Show(shown_ ? lead_ > kHideLead : lead_ > kShowLead);
  if (!shown_) return;

  const glm::vec3 head = rival->transform().position() + glm::vec3(0.0f, kHeadHeight, 0.0f);
  const glm::vec3 viewport = camera->WorldToViewportPoint(head);
  // Viewport shares become pixels with y turned over: 0.25 on a screen 2000 high gives 1500.
  const glm::vec2 screen{viewport.x * static_cast<float>(hr::Screen::width()),
                         (1.0f - viewport.y) * static_cast<float>(hr::Screen::height())};
  placement_ =
      Place(hr::Canvas::ScreenToCanvas(screen), viewport.z > camera->nearClip, areaMin, areaTop());
  if (hr::SceneObject* p = pointer.get())
    if (auto* rect = p->Get<hr::UiRect>()) rect->anchoredPosition = placement_.point;
  if (hr::Text* glyph = arrow.get()) glyph->text = std::string(ArrowFor(placement_.direction));
  // The label sits on the side of the arrow away from where it points: over the head on
  // screen, towards the middle of the screen at its edge.
  if (hr::UiRect* rect = label.get()) rect->anchoredPosition = -placement_.direction * kLabelGap;
}

glm::vec2 RivalMarker::areaTop() const {
  const hr::SceneObject* bar = topBar.get();
  if (!bar) return areaMax;
  // How far the bar's top edge sits below the canvas's reference height. A bar 60 units down
  // lowers a top of 1920 to 1860; one above that height changes nothing.
  const float moved = hr::Canvas::kReferenceSize.y - hr::UiRect::CanvasRectOf(*bar).max().y;
  return {areaMax.x, areaMax.y - std::max(0.0f, moved)};
}

void RivalMarker::Show(bool shown) {
  shown_ = shown;
  // A hidden pointer must not go on reporting its last place or a clamped state.
  if (!shown) placement_ = {};
  if (hr::SceneObject* p = pointer.get())
    if (p->activeFlag() != shown) p->SetActive(shown);
}

void RivalMarker::VisitRefs(const hr::RefVisitor& visit) {
  visit(topBar);
  visit(pointer);
  visit(arrow);
  visit(label);
}
