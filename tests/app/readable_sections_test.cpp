// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "gameplay/GameController.h"
#include "gameplay/ReadyZone.h"
#include "gameplay/ReadyZoneStrip.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "qa/StateDump.h"
#include "ui/RaceProgress.h"
#include "ui/RivalMarker.h"

namespace app_test {
namespace {

constexpr float kTol = 1e-4f;

class ReadableSections : public SessionTest {
 protected:
  // Level 0 of the fixture: Start, three pieces drawn from Crawl_1, Rope_1 and Stairs_1, Finish.
  app::GameSession& StartRun() { return StartRun(Start()); }
  static app::GameSession& StartRun(app::GameSession& game) {
    hr::Preferences::SetInt("Level", 0);
    game.Tick();
    hr::Input::QueueKeyDown(hr::KeyCode::Space);
    game.Tick();
    EXPECT_TRUE(game.runner().IsRun);
    return game;
  }

  std::vector<ReadyZone*> Zones(app::GameSession& game) const {
    std::vector<ReadyZone*> zones;
    for (const hr::SceneObject* track : {game.level().root(), game.level().fakeMap()})
      for (ReadyZone* zone : track->FindAllInChildren<ReadyZone>()) zones.push_back(zone);
    return zones;
  }

  // Puts a runner where a test wants it, out of the trigger physics so that nothing fires.
  static void Place(hr::Component& runner, glm::vec3 at) {
    runner.sceneObject().Get<hr::Collider>()->setEnabled(false);
    runner.transform().setPosition(at);
  }

  RivalMarker& Marker() { return *Named("RivalHud").Get<RivalMarker>(); }
};

TEST_F(ReadableSections, EveryReadyZoneHasAStripOverItsTriggerWithItsModesIcon) {
  // A zone made longer and wider than the others, off the piece's centre line: the strips must
  // follow what the trigger covers, whatever the content says today.
  app::GameSession& loaded = Start();
  hr::SceneObject* crawl = loaded.engine().FindAsset("Crawl_1");
  ASSERT_NE(crawl, nullptr);
  hr::Collider& stretched =
      *crawl->FindInChildren<ReadyZone>(true)->sceneObject().Get<hr::Collider>();
  stretched.size = {5.5f, 2.0f, 2.6f};
  stretched.center = {0.4f, 1.0f, 0.2f};
  app::GameSession& game = StartRun(loaded);

  const std::vector<ReadyZone*> zones = Zones(game);
  ASSERT_EQ(zones.size(), 6u) << "three pieces on each track";
  int stretchedSeen = 0;
  for (const ReadyZone* zone : zones) {
    SCOPED_TRACE(zone->sceneObject().parentObject()->name());
    const hr::Collider& volume = *zone->sceneObject().Get<hr::Collider>();
    std::vector<const hr::SceneObject*> strips;
    for (const auto& child : zone->transform().children())
      if (child->name() == ReadyZoneStrip::kStripName) strips.push_back(child.get());
    ASSERT_EQ(strips.size(), 1u) << "one strip a zone, the rival's copy included";
    const hr::SceneObject& strip = *strips.front();
    const auto* marker = strip.Get<ReadyZoneStrip>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->mode(), zone->type);
    EXPECT_EQ(marker->onRivalLane(),
              strip.transform().IsChildOf(game.level().fakeMap()->transform()));

    const glm::vec3 low = volume.worldMin(), high = volume.worldMax();
    const glm::vec3 centre = strip.transform().position();
    const glm::vec3 size = strip.Get<hr::MeshRenderer>()->size;
    EXPECT_NEAR(centre.x, (low.x + high.x) / 2, kTol);
    EXPECT_NEAR(centre.z, (low.z + high.z) / 2, kTol);
    EXPECT_NEAR(size.x, high.x - low.x, kTol) << "the zone's length along the track";
    EXPECT_NEAR(size.z, high.z - low.z, kTol) << "the zone's width";
    EXPECT_GT(centre.y - size.y / 2, low.y) << "lifted off the floor";
    EXPECT_LT(centre.y + size.y / 2, low.y + 0.1f) << "yet lying on it";
    if (std::abs(size.x - 5.5f) < kTol) ++stretchedSeen;

    const hr::SceneObject* sign = strip.FindChild(ReadyZoneStrip::kIconName);
    ASSERT_NE(sign, nullptr);
    const auto& face = sign->Get<hr::MeshRenderer>()->sharedMaterial();
    ASSERT_TRUE(face && face->mainTexture());
    EXPECT_THAT(face->mainTexture()->name(),
                ::testing::HasSubstr(std::string(WalkTypeName(zone->type))));
    EXPECT_TRUE(strip.Get<hr::MeshRenderer>()->sharedMaterial()->HasColor("_EmissionColor"));
    // Only looks: nothing of it can meet a runner.
    EXPECT_EQ(strip.FindInChildren<hr::Collider>(true), nullptr);
  }
  const int crawlPieces = static_cast<int>(std::count_if(
      zones.begin(), zones.end(), [](const ReadyZone* z) { return z->type == WalkType::Crawl; }));
  ASSERT_GT(crawlPieces, 0) << "the seed draws a crawl piece";
  EXPECT_EQ(stretchedSeen, crawlPieces);

  const StateDump::Json strips = StateDump::Capture(game)["readability"]["strips"];
  EXPECT_EQ(strips["count"], zones.size());
  EXPECT_EQ(strips["shown"][0]["lane"], "runner");
  EXPECT_EQ(strips["shown"][0]["mode"], WalkTypeName(zones[0]->type));
  EXPECT_EQ(strips["shown"][0]["state"], "waiting");
  EXPECT_EQ(strips["shown"][5]["lane"], "rival");
}

TEST_F(ReadableSections, AStripTurnsGreenForTheDemandedModeAndRedForAStoppedRunner) {
  app::GameSession& game = StartRun();
  game.rival().BasicSpeed = 0.0f;  // the rival's own strips are not what this is about
  SimpleRunnerControl& runner = game.runner();
  const ReadyZoneStrip* first = game.level().root()->FindInChildren<ReadyZoneStrip>();
  ASSERT_NE(first, nullptr);
  const WalkType demanded = first->mode();
  auto frameUntil = [&](auto done) {
    for (int frame = 0; frame < 60 * 20 && !done(); ++frame) game.Tick();
    return done();
  };

  ASSERT_TRUE(frameUntil([&] { return runner.NeedChange; }));
  EXPECT_EQ(first->state(), ReadyZoneStrip::State::Inside);
  // No press: the runner stops at the zone's exit, and the strip says so.
  ASSERT_TRUE(frameUntil([&] { return runner.NowType == WalkType::Idle; }));
  game.Tick();
  EXPECT_EQ(first->state(), ReadyZoneStrip::State::Stopped);
  EXPECT_TRUE(first->icon->sceneObject().activeFlag()) << "the icon says what to press";
  const hr::Color dim = first->strip->material().GetColor("_EmissionColor");
  game.RunFrames(10);  // a third of a pulse
  EXPECT_NE(first->strip->material().GetColor("_EmissionColor"), dim) << "pulsing";

  game.level().ButtonFor(demanded)->Press();
  game.Tick();
  ASSERT_EQ(runner.NowType, demanded);
  EXPECT_EQ(first->state(), ReadyZoneStrip::State::Done);
  EXPECT_EQ(first->strip->material().GetColor("_Color"), ReadyZoneStrip::kDoneColor);
  EXPECT_FALSE(first->icon->sceneObject().activeFlag()) << "and then goes";
  // The rival's copy of the strip has a material of its own and stays as it was.
  const ReadyZoneStrip* copy = game.level().fakeMap()->FindInChildren<ReadyZoneStrip>();
  EXPECT_EQ(copy->state(), ReadyZoneStrip::State::Waiting);
  EXPECT_EQ(copy->strip->material().GetColor("_Color"), ReadyZoneStrip::kWaitingColor);
}

// A strip far ahead sleeps out of the per-frame walk; it must never sleep through a change: a
// sleeping strip that says "waiting" has a runner still short of it, and every strip of both
// tracks is woken in time to turn green as its runner switches.
TEST_F(ReadableSections, AStripFarAheadSleepsUntilItsRunnerComesNear) {
  app::GameSession& game = StartRun();
  game.Tick();  // the track's strips start
  SimpleRunnerControl& runner = game.runner();
  std::vector<const ReadyZoneStrip*> strips;
  for (const hr::SceneObject* track : {game.level().root(), game.level().fakeMap()})
    for (const ReadyZoneStrip* strip : track->FindAllInChildren<ReadyZoneStrip>())
      strips.push_back(strip);
  ASSERT_GE(strips.size(), 4u);
  auto asleep = [&] {
    return std::count_if(strips.begin(), strips.end(),
                         [](const ReadyZoneStrip* s) { return !s->frameCalls(); });
  };
  EXPECT_GE(asleep(), 2) << "the far strips of both tracks";
  for (int frame = 0; frame < 60 * 60 && runner.IsRun; ++frame) {
    if (runner.NeedChange && runner.NowType != runner.AimType)
      if (hr::Button* button = game.level().ButtonFor(runner.AimType)) button->Press();
    game.Tick();
    for (const ReadyZoneStrip* strip : strips) {
      if (strip->frameCalls() || strip->state() != ReadyZoneStrip::State::Waiting) continue;
      const hr::Component& body = strip->onRivalLane()
                                      ? static_cast<const hr::Component&>(game.rival())
                                      : static_cast<const hr::Component&>(runner);
      const hr::Collider& box = *body.sceneObject().Get<hr::Collider>();
      EXPECT_LT(box.worldCenter().x + box.worldExtents().x, strip->spanStart())
          << "asleep at frame " << frame << " though its runner reached it";
    }
  }
  EXPECT_FALSE(runner.IsRun) << "the run got to its end";
  for (const ReadyZoneStrip* strip : strips) {
    if (!strip->onRivalLane()) {
      EXPECT_EQ(strip->state(), ReadyZoneStrip::State::Done);
    }
    if (strip->state() == ReadyZoneStrip::State::Done) {
      EXPECT_FALSE(strip->frameCalls()) << "a done strip has nothing left to follow";
    }
  }
}

TEST_F(ReadableSections, TheRivalMarkerShowsWhileTheRivalLeadsAndClampsToTheEdgeOffScreen) {
  app::GameSession& game = StartRun();
  // Seen from the run view, where the glide from the home screen's view arrives.
  GameController& rig = game.rig();
  rig.isLerp = false;
  rig.mainCamera->transform().setLocalPosition(rig.end->transform().localPosition());
  rig.mainCamera->transform().setLocalRotation(rig.end->transform().localRotation());
  RivalMarker& marker = Marker();
  const glm::vec3 runnerAt = game.runner().transform().position();
  const glm::vec3 lane =
      game.level().fakeMap()->transform().position() - game.level().root()->transform().position();
  auto rivalAt = [&](glm::vec3 offset) {
    Place(game.rival(), runnerAt + lane + offset);
    marker.OnFrame();
  };
  Place(game.runner(), runnerAt);

  // The lead, with its slack: shown beyond 0.5 m, kept down to 0, hidden behind.
  const struct {
    float lead;
    bool shown;
  } kSteps[] = {{0.0f, false},  {0.4f, false}, {3.0f, true}, {0.2f, true},
                {-0.3f, false}, {0.3f, false}, {0.6f, true}};
  for (const auto& step : kSteps) {
    rivalAt({step.lead, 0.0f, 0.0f});
    EXPECT_EQ(marker.shown(), step.shown) << step.lead;
    EXPECT_EQ(Named("rivalPointer").activeFlag(), step.shown) << step.lead;
    EXPECT_NEAR(marker.lead(), step.lead, kTol);
  }

  // Ahead and in view: over the rival's head, pointing down at it.
  rivalAt({3.0f, 0.0f, 0.0f});
  EXPECT_FALSE(marker.clamped());
  EXPECT_EQ(Named("rivalArrow").Get<hr::Text>()->text, "\u25BC");
  const glm::vec2 inView = marker.position();
  EXPECT_GT(inView.x, marker.areaMin.x);
  EXPECT_LT(inView.x, marker.areaMax.x);

  // Ahead but out of the view: on the edge of the area, the arrow the way the rival is.
  const struct {
    glm::vec3 offset;
    const char* arrow;
  } kOffScreen[] = {
      {{3.0f, 80.0f, 0.0f}, "\u25B2"},   // high above
      {{3.0f, 0.0f, 60.0f}, "\u25C0"},   // far out on the rival's side, left of the view
      {{3.0f, 0.0f, -60.0f}, "\u25B6"},  // and on the other side
  };
  for (const auto& c : kOffScreen) {
    rivalAt(c.offset);
    SCOPED_TRACE(c.arrow);
    ASSERT_TRUE(marker.shown());
    EXPECT_TRUE(marker.clamped());
    const glm::vec2 p = marker.position();
    const bool onEdge =
        std::abs(p.x - marker.areaMin.x) < 0.5f || std::abs(p.x - marker.areaMax.x) < 0.5f ||
        std::abs(p.y - marker.areaMin.y) < 0.5f || std::abs(p.y - marker.areaTop().y) < 0.5f;
    EXPECT_TRUE(onEdge) << p.x << ", " << p.y;
    EXPECT_GE(p.x, marker.areaMin.x - 0.5f);
    EXPECT_LE(p.x, marker.areaMax.x + 0.5f);
    EXPECT_GE(p.y, marker.areaMin.y - 0.5f);
    EXPECT_LE(p.y, marker.areaTop().y + 0.5f);
    EXPECT_EQ(Named("rivalArrow").Get<hr::Text>()->text, c.arrow);
    const auto& rect = *Named("rivalPointer").Get<hr::UiRect>();
    EXPECT_EQ(rect.anchoredPosition, p);
  }

  // A run that is over shows no marker, whoever leads.
  game.runner().IsRun = false;
  rivalAt({3.0f, 0.0f, 0.0f});
  EXPECT_FALSE(marker.shown());
  EXPECT_FALSE(Named("rivalPointer").activeFlag());
}

TEST_F(ReadableSections, UnderANotchTheProgressBarShowsBothRunnersAndThePointerKeepsBelowIt) {
  const float barTop = hr::UiRect::CanvasRectOf(*Start().Find("LevelSlide")).max().y;
  session.reset();
  app::GameOptions options = Options();
  options.notch = "1_0,0,1080,120";
  app::GameSession& game = Start(options);
  hr::Preferences::SetInt("Level", 0);
  game.RunFrames(60);  // the notch helper answers, and the top bar moves
  hr::Input::QueueKeyDown(hr::KeyCode::Space);
  game.Tick();
  game.runner().BasicSpeed = 0.0f;  // they stand where the test puts them
  game.rival().BasicSpeed = 0.0f;
  const float length = game.level().LevelLength();
  const glm::vec3 runnerStart = game.level().root()->transform().position();
  const glm::vec3 rivalStart = game.level().fakeMap()->transform().position();
  const hr::Rect bar = hr::UiRect::CanvasRectOf(Named("LevelSlide"));
  EXPECT_NEAR(bar.max().y, barTop - 120.0f, 0.5f)
      << "under the notch, like the rest of the top bar";

  const struct {
    float runner, rival;  // shares of the track
  } kCases[] = {{0.1f, 0.6f}, {0.5f, 0.25f}, {0.9f, 1.4f}};
  for (const auto& c : kCases) {
    Place(game.runner(), runnerStart + glm::vec3(c.runner * length, 0, 0));
    Place(game.rival(), rivalStart + glm::vec3(c.rival * length, 0, 0));
    game.Tick();
    SCOPED_TRACE(c.runner);
    for (const auto& [name, share] :
         {std::pair{"runnerPin", c.runner}, std::pair{"rivalPin", std::min(c.rival, 1.0f)}}) {
      const hr::Rect pin = hr::UiRect::CanvasRectOf(Named(name));
      const float middle = pin.x + pin.width / 2;
      EXPECT_NEAR(middle, bar.x + share * bar.width, 1.0f) << name;
      EXPECT_LT(pin.y, bar.y + bar.height) << name << " stays on the bar the notch moved";
      EXPECT_GT(pin.y + pin.height, bar.y) << name;
    }
  }
  const StateDump::Json pins = StateDump::Capture(game)["readability"]["progress"];
  // The rival's pointer keeps below the top bar, wherever the notch put it.
  EXPECT_NEAR(Marker().areaTop().y, Marker().areaMax.y - 120.0f, 0.5f);
  EXPECT_NEAR(pins["runner"].get<double>(), 0.9, 1e-3);
  EXPECT_EQ(pins["rival"], 1.0);
}

}  // namespace
}  // namespace app_test
