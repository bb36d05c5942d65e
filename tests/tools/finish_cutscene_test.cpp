// SPDX-License-Identifier: MIT
// The finish cut-scene of the game's own content, played as a won level ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "cutscene/DramaScript.h"
#include "cutscene/TempScriptControl.h"
#include "gameplay/GameController.h"
#include "gameplay/RunSignals.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "qa/BotPlayer.h"
#include "qa/ScriptPointer.h"

namespace tools_test {
namespace {

// The win screen shows this long after the finish; the scene must be over by then.
constexpr double kWinScreenDelay = 1.6;  // seconds
// Delays are checked to within one of these steps. It must match the time a session frame
// advances, or the frame count and the one-frame tolerance below no longer fit.
constexpr double kFrame = 1.0 / 60.0;
constexpr glm::vec3 kChest{0.0f, 1.2f, 0.0f};  // above an actor's feet, where the camera aims

// One order as the watcher saw it: the game time it was carried out beside the delay it was
// scripted with, so the two can be compared once all frames have run.
struct Order {
  double at;  // seconds after the finish
  float delay;
  // Not owned. It is read after the frames have run, so it relies on the session keeping its
  // level.
  const TempScriptControl* actor;
};

class FinishCutSceneTest : public ::testing::Test {
 protected:
  FinishCutSceneTest() {
    hr::Debug::SetConsoleEnabled(false);
    app::GameOptions options;
    options.headless = true;
    options.memoryPrefs = true;
    options.seed = 1;
    options.resourcesRoot = std::filesystem::path(HR_SOURCE_DIR) / "resources";
    app::GameSession::Created created = app::GameSession::Create(options);
    // A constructor cannot use a fatal assertion, so a failed creation only records the error and
    // leaves the session null. Tests must therefore assert the session before using it.
    EXPECT_TRUE(created.session) << created.error;
    session = std::move(created.session);
  }
  ~FinishCutSceneTest() override {
    // Members are destroyed after this body, so without the explicit reset the session would still
    // be alive when the screen is reset.
    session.reset();
    hr::Screen::Reset();
  }

  // Where the player's track has its director.
  const DramaScript& PlayersDirector() const {
    const hr::SceneObject* track = session->level().root();
    return *track->FindInChildren<DramaScript>();
  }

  std::unique_ptr<app::GameSession> session;
};

TEST_F(FinishCutSceneTest, IsOverBeforeTheWinScreenAndPlaysInFrontOfTheCamera) {
  ASSERT_TRUE(session);
  // Played by hand up to the finish: a bot would go on through the result screens to the next
  // level, and the scene is to be watched on the track it ends.
  std::optional<bool> won;
  const hr::Connection ended = RunSignals::runEnded.Connect([&](bool w) { won = w; });
  session->Tick();  // the first reset
  ASSERT_EQ(ScriptPointer::ClickCentre(session->Find("startGameBtn"), "startGameBtn"), "");
  BotPlayer player(BotKind::Perfect, 1);
  for (int frame = 0; frame < 60 * 120 && !won; ++frame) {
    if (const auto mode = player.Decide(session->runner(), hr::Time::time(), hr::Time::kFixedStep))
      if (const hr::Button* button = session->level().ButtonFor(*mode))
        ScriptPointer::ClickCentre(&button->sceneObject(), button->sceneObject().name());
    session->Tick();
  }
  ASSERT_TRUE(won.value_or(false)) << "the perfect bot wins level 1";

  const DramaScript& director = PlayersDirector();
  ASSERT_TRUE(director.IsPlay);
  std::size_t scripted = director.MainActorScripts.Order.size();
  for (const ActorScript& script : director.OtherActorScripts) scripted += script.Order.size();
  ASSERT_GT(scripted, 0u);
  const double finish = hr::Time::time();
  std::vector<Order> orders;
  const hr::Connection watch = DramaScript::orderCarriedOut.Connect(
      [&](const DramaScript& by, const TempScriptControl& actor, const DoThisAt& order) {
        if (&by == &director) orders.push_back({hr::Time::time() - finish, order.Delay, &actor});
      });
  const hr::Camera& camera = *session->rig().mainCamera;
  const glm::vec3 view = camera.transform().position();
  session->RunFrames(static_cast<int>(kWinScreenDelay / kFrame) - 1);

  ASSERT_EQ(orders.size(), scripted) << "every order before the win screen";
  for (const Order& order : orders) {
    SCOPED_TRACE(order.actor->sceneObject().name() + " at " + std::to_string(order.delay));
    EXPECT_GT(order.at, order.delay);
    EXPECT_LE(order.at, order.delay + kFrame + 1e-4) << "on the first frame past its delay";
  }
  EXPECT_NEAR(glm::distance(camera.transform().position(), view), 0.0f, 1e-4f)
      << "the camera holds still while the runner turns";

  std::vector<const TempScriptControl*> cast{director.MainActor.get()};
  for (const auto& actor : director.OtherActor) cast.push_back(actor.get());
  for (const TempScriptControl* actor : cast) {
    SCOPED_TRACE(actor->sceneObject().name());
    if (!actor->sceneObject().isShown()) continue;  // gone through an "end" volume
    EXPECT_FALSE(actor->isMoving()) << "every walk is over";
    const glm::vec3 seen = camera.WorldToViewportPoint(actor->transform().position() + kChest);
    EXPECT_GT(seen.z, 0.0f);
    EXPECT_TRUE(seen.x > 0.0f && seen.x < 1.0f && seen.y > 0.0f && seen.y < 1.0f)
        << "in the picture at " << seen.x << ", " << seen.y;
  }
  const hr::Transform& runner = session->runner().transform();
  glm::vec3 toCamera = camera.transform().position() - runner.position();
  toCamera.y = 0.0f;
  EXPECT_GT(glm::dot(runner.forward(), glm::normalize(toCamera)), 0.95f)
      << "the runner ends facing the camera";
}

}  // namespace
}  // namespace tools_test
