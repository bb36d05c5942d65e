// SPDX-License-Identifier: MIT
// The figures are only looked at: a run plays the same with them animating as without.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gameplay/figure/FigureAnimation.h"
#include "gameplay/figure/FigureBeacon.h"
#include "gameplay/figure/FigurePoses.h"
#include "gameplay/figure/StopCue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "qa/BotPlayer.h"
#include "qa/BotPlaythrough.h"
#include "qa/QaTestSupport.h"

namespace qa_test {
namespace {

// Plays the same levels with the figure components enabled and disabled, and requires equal bot
// lines and equal traces. Play starts a session for each case and uses the same bot seed, so the
// components are the intended difference. Disable switches off one component type and returns how
// many it found.
template <class T>
int Disable(hr::Engine& engine) {
  int count = 0;
  for (hr::SceneObject* object : engine.Objects())
    for (T* component : object->GetAll<T>()) {
      component->setEnabled(false);
      ++count;
    }
  return count;
}

class QaFigures : public QaSessionTest {
 protected:
  struct Played {
    std::string lines, trace;
    bool moved = false;  // the player's figure stands otherwise than it was built
  };
  Played Play(bool figures) {
    app::GameSession& game = Start(3);
    if (!figures) {
      // The counts are pinned because disabling nothing would let the comparison pass without
      // testing anything.
      EXPECT_EQ(Disable<FigureAnimation>(game.engine()), 2);
      EXPECT_EQ(Disable<StopCue>(game.engine()), 1);
      EXPECT_EQ(Disable<FigureBeacon>(game.engine()), 1);
    }
    std::ostringstream out, err, traced;
    {
      // The inner block ends the trace's life before its text is read below.
      Trace trace(game, &traced);
      EXPECT_EQ(BotPlaythrough(game, trace, out, err, BotPlayer(BotKind::Human, 3)).Play(2),
                BotPlaythrough::kPlayed)
          << err.str();
    }
    game.engine().looks().Settle();  // as a window would before it draws
    const glm::quat neck = game.Find("BodyNeck")->transform().localRotation();
    const glm::quat built =
        hr::Transform::FromEuler(FigurePoses::Sample(FigureState::Idle, 0.0f)[FigureJoint::Neck]);
    return {out.str(), traced.str(), neck != built};
  }
};

TEST_F(QaFigures, ABotRunTracesTheSameBytesWithTheFiguresAnimatingOrNot) {
  const Played animated = Play(true);
  const Played still = Play(false);
  // Two empty traces would be equal as well.
  EXPECT_FALSE(animated.trace.empty());
  EXPECT_EQ(animated.trace, still.trace);
  EXPECT_EQ(animated.lines, still.lines);
  // Together these two show that disabling took effect: the neck left its built pose in one run
  // and kept it exactly in the other.
  EXPECT_TRUE(animated.moved);
  EXPECT_FALSE(still.moved);
}

}  // namespace
}  // namespace qa_test
