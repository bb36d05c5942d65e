// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gameplay/ReadyZoneStrip.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Input.h"
#include "qa/BotPlayer.h"
#include "qa/BotPlaythrough.h"
#include "qa/QaTestSupport.h"

namespace qa_test {
namespace {

class QaZoneStrips : public QaSessionTest {
 protected:
  ~QaZoneStrips() override { ReadyZoneStrip::Enabled = true; }

  struct Played {
    std::string out, trace;
    std::size_t strips = 0;  // on the track of the level after the last one played
  };
  Played Play(bool strips, BotKind kind) {
    ReadyZoneStrip::Enabled = strips;
    app::GameSession& game = Start(7);
    Played played;
    std::ostringstream out, err, traced;
    {
      Trace trace(game, &traced);
      EXPECT_EQ(BotPlaythrough(game, trace, out, err, BotPlayer(kind, 7)).Play(3),
                BotPlaythrough::kPlayed)
          << err.str();
    }
    played.out = out.str();
    played.trace = traced.str();
    hr::Input::QueueKeyDown(hr::KeyCode::Space);
    game.Tick();
    if (const hr::SceneObject* root = game.level().root())
      played.strips = root->FindAllInChildren<ReadyZoneStrip>().size();
    return played;
  }
};

// The strips only look: with or without them, the same seed plays the same run to the byte,
// stops at missed zones included.
TEST_F(QaZoneStrips, TheStripsChangeNothingOfABotsRun) {
  for (const BotKind kind : {BotKind::Human, BotKind::Idle}) {
    const Played with = Play(true, kind);
    const Played without = Play(false, kind);
    ASSERT_GT(with.strips, 0u);
    EXPECT_EQ(without.strips, 0u);
    EXPECT_EQ(with.out, without.out);
    EXPECT_FALSE(with.trace.empty());
    EXPECT_TRUE(with.trace == without.trace) << "the traces differ";
  }
}

}  // namespace
}  // namespace qa_test
