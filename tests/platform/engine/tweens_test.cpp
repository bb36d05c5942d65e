// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hr::test {
namespace {

// Colour and fill are driven through the members the UI classes have; these stand-ins keep
// the tests off the UI library's own code.
class Swatch final : public Behaviour<Swatch, Graphic> {};

// Starts full, so a tween down to zero has a range to cover. The value can be reached just through
// its getter and setter, which the fill tween has to use.
class Gauge final : public Behaviour<Gauge> {
 public:
  float fillAmount() const { return fill_; }
  void setFillAmount(float amount) { fill_ = amount; }

 private:
  float fill_ = 1.0f;
};

// These are checked while compiling and need no object, so the real UI classes are covered without
// running their code. If a member that a tween relies on changed its shape, the build would stop
// here.
static_assert(requires(Tweens & t, Graphic& g) { t.ColorTo(g, Color{}, 1.0f); });
static_assert(requires(Tweens & t, Image& i) { t.ColorTo(i, Color{}, 1.0f); });
static_assert(requires(Tweens & t, Text& x) { t.ColorTo(x, Color{}, 1.0f); });
static_assert(requires(Tweens & t, Image& i) { t.FillTo(i, 0.5f, 1.0f); });

// Members are destroyed in reverse order, so events outlives the engine and the callbacks that
// write to it. The engine must stand before tweens and object, which are references to what it
// creates.
class TweensTest : public ::testing::Test {
 protected:
  // The time scale is shared by the whole process. A test that changed it would otherwise slow or
  // stop the tweens of the next one.
  ~TweensTest() override { Time::setScale(1.0f); }

  // Records "name@frame" when a completion callback runs.
  std::function<void()> Record(std::string name) {
    // The frame number is read when the callback runs, not when it is made, while the name is
    // copied in. An entry such as "b@2" therefore tells the frame in which the completion
    // happened, the first frame being 1.
    return [this, name] { events.push_back(name + "@" + std::to_string(Time::frameCount())); };
  }
  void Frames(int count, float seconds) { engine.RunFrames(count, seconds); }

  std::vector<std::string> events;
  Engine engine;
  Tweens& tweens = engine.Install<Tweens>();
  SceneObject& object = engine.CreateSceneObject("target");
};

TEST_F(TweensTest, ScaleReachesItsTargetAtTheDurationBoundaryAndNotBefore) {
  struct Row {
    float duration;
    float frameSeconds;
    int frames;  // that cover the duration
  };
  // Steps such as 0.1 and 1/60 have no exact float value, so their sum may land just beside the
  // duration. Steps such as 0.125 and 0.25 are exact. Both kinds must finish on the same counted
  // frame.
  const Row rows[] = {
      {0.5f, 0.1f, 5},           {0.5f, 1.0f / 60.0f, 30}, {1.0f, 1.0f / 60.0f, 60},
      {3.0f, 1.0f / 60.0f, 180}, {0.5f, 0.125f, 4},        {2.0f, 0.25f, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.duration << " s at " << row.frameSeconds);
    object.transform().setLocalScale(glm::vec3(1.0f));
    Tween t = tweens.ScaleTo(object, glm::vec3(2.0f, 3.0f, 4.0f), row.duration)
                  .SetEase(Ease::Linear)
                  .OnComplete(Record("scale"));
    // One frame short of the duration: the tween must still be running, with its callback not yet
    // called.
    Frames(row.frames - 1, row.frameSeconds);
    EXPECT_NE(object.transform().localScale(), glm::vec3(2.0f, 3.0f, 4.0f));
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(events.empty());
    Frames(1, row.frameSeconds);
    // The comparison is exact, so the last step has to give the target itself and not an
    // interpolation that rounds close to it.
    EXPECT_EQ(object.transform().localScale(), glm::vec3(2.0f, 3.0f, 4.0f)) << "exact";
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(events.size(), 1u);
    // The list is shared by the rows, and each row expects exactly one completion.
    events.clear();
  }
}

TEST_F(TweensTest, DefaultEaseIsOutQuad) {
  float value = -1.0f;
  tweens.FloatTo(object, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
  Frames(2, 0.25f);
  // Halfway through, out-quad gives 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5.
  EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweensTest, EndlessRestartLoopStartsEachRepetitionFromTheStartValue) {
  object.transform().setLocalScale(glm::vec3(1.0f));
  Tween t = tweens.ScaleTo(object, glm::vec3(3.0f), 0.625f)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Restart)
                .OnComplete(Record("pulse"));
  Frames(2, 0.25f);
  // After 0.5 s of 0.625 s the progress is 0.8, so the scale is 1 + 2 * 0.8 = 2.6.
  EXPECT_FLOAT_EQ(object.transform().localScale().x, 2.6f);
  Frames(1, 0.25f);  // 0.125 s past the first repetition carries into the second
  // The 0.125 s left over is 0.2 of a repetition: 1 + 2 * 0.2 = 1.4. Dropping the remainder at the
  // wrap would show 1.0 here and make the loop drift.
  EXPECT_FLOAT_EQ(object.transform().localScale().x, 1.4f);
  Frames(1, 0.125f);
  EXPECT_FLOAT_EQ(object.transform().localScale().x, 1.8f);
  // These 50 s are another 80 repetitions, after which the tween must still be playing.
  Frames(200, 0.25f);
  EXPECT_TRUE(t.IsPlaying());
  // Completion is asked for, but a tween without a last repetition has no end to jump to, so it
  // just stops.
  t.Kill(true);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(events.empty()) << "an endless tween never completes";
}

TEST_F(TweensTest, YoyoPlaysEveryOtherRepetitionBackwards) {
  // The way back is the way out played backwards, ease and all.
  Tween t = tweens.GlideTo(object, glm::vec3(4.0f, 0.0f, 0.0f), 0.5f)
                .SetEase(Ease::InQuad)
                .SetLoops(3, LoopType::Yoyo)
                .OnComplete(Record("yoyo"));
  // Half of the first repetition: in-quad gives 0.5 * 0.5 = 0.25 of the way.
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(object.transform().localPosition().x, 4.0f * 0.5f * 0.5f);
  Frames(1, 0.25f);
  Frames(1, 0.125f);  // a quarter of the way back
  // At 0.625 s the second repetition is a quarter done, so the tween stands where it was at 0.75
  // on the way out. Easing the backward progress by itself would give 4 * (1 - 0.25 * 0.25)
  // instead.
  EXPECT_FLOAT_EQ(object.transform().localPosition().x, 4.0f * 0.75f * 0.75f);
  Frames(1, 0.25f);
  // At 0.875 s the way back is three quarters done, which is progress 0.25 of the way out.
  EXPECT_FLOAT_EQ(object.transform().localPosition().x, 4.0f * 0.25f * 0.25f);
  Frames(2, 0.25f);  // out again
  // At 1.375 s the third repetition runs forwards again and is three quarters done.
  EXPECT_FLOAT_EQ(object.transform().localPosition().x, 4.0f * 0.75f * 0.75f);
  EXPECT_TRUE(events.empty());
  Frames(1, 0.125f);
  EXPECT_EQ(object.transform().localPosition(), glm::vec3(4.0f, 0.0f, 0.0f))
      << "an odd number of yoyo repetitions ends on the end value";
  // Three repetitions of 0.5 s end at 1.5 s, which the seventh frame reaches.
  EXPECT_EQ(events, (std::vector<std::string>{"yoyo@7"}));
  EXPECT_FALSE(t.IsActive());
}

// With frames of 0.125 s, 0.2 s is reached in frame 2, 0.3 s in frame 3 and three loops of 0.2 s
// in frame 5. Of the two that end in frame 3, "a" comes before "c" because it was made first.
TEST_F(TweensTest, CompletionRunsOnceAfterTheLastLoopInCreationOrder) {
  float sink = 0.0f;
  auto set = [&](float v) { sink = v; };
  tweens.FloatTo(object, 0, 1, 0.3f, set).OnComplete(Record("a"));
  tweens.FloatTo(object, 0, 1, 0.2f, set).OnComplete(Record("b"));
  tweens.FloatTo(object, 0, 1, 0.3f, set).OnComplete(Record("c"));
  tweens.FloatTo(object, 0, 1, 0.2f, set).SetLoops(3).OnComplete(Record("d"));
  Tween quiet = tweens.FloatTo(object, 0, 1, 0.2f, set).OnComplete(Record("killed"));
  Tween delayed = tweens.FloatTo(object, 0, 1, 0.2f, set).SetDelay(5.0f).OnComplete(Record("e"));
  Frames(1, 0.125f);
  // Killed after one frame and without completing, so "killed" must not appear in the list.
  quiet.Kill();
  float finished = -1.0f;
  // Kill(true) runs the callback on the spot, before another frame passes. That puts "f" in frame
  // 1, and ahead of "e", which is killed a few lines later.
  tweens.FloatTo(object, 2.0f, 7.0f, 1.0f, [&](float v) { finished = v; })
      .SetDelay(1.0f)
      .OnComplete(Record("f"))
      .Kill(true);
  EXPECT_EQ(finished, 7.0f) << "completing a tween still in its delay jumps to its end value";
  delayed.Kill(true);
  Frames(6, 0.125f);
  EXPECT_EQ(events, (std::vector<std::string>{"f@1", "e@1", "b@2", "a@3", "c@3", "d@5"}));
  // Finished and killed tweens alike must have left the runner by now.
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweensTest, PunchReturnsToItsStartAndSnapsToWholeUnits) {
  struct Row {
    glm::vec3 punch;
    int vibrato;
    float elasticity;
    bool snapping;
  };
  // The rows pair full, partial and no elasticity with and without snapping. The swing past the
  // start is checked just for 0 and 1, so the 0.5 row covers snapping and the return.
  const Row rows[] = {
      {{3.0f, 0.0f, 0.0f}, 2, 1.0f, false},
      {{3.0f, 0.0f, 0.0f}, 2, 0.0f, false},
      {{3.4f, -2.0f, 0.0f}, 3, 1.0f, true},
      {{3.4f, -2.0f, 0.0f}, 10, 0.5f, true},
  };
  const glm::vec3 start{0.3f, -1.7f, 2.0f};  // off the grid, so snapping cannot move it
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "vibrato " << row.vibrato << " elasticity " << row.elasticity
                                    << " snapping " << row.snapping);
    object.transform().setLocalPosition(start);
    Tween t =
        tweens.PunchPosition(object, row.punch, 1.0f, row.vibrato, row.elasticity, row.snapping)
            .SetEase(Ease::Linear);
    float furthest = 0.0f;
    float furthestBack = 0.0f;
    // These 59 frames of 1/60 s stay short of the 1 s duration, so the tween is still alive after
    // the loop.
    for (int frame = 0; frame < 59; ++frame) {
      engine.Tick(1.0f / 60.0f);
      const glm::vec3 offset = object.transform().localPosition() - start;
      // The offset is projected on the direction of the punch: positive means out along it,
      // negative means past the start to the other side.
      const float along = glm::dot(offset, glm::normalize(row.punch));
      furthest = std::max(furthest, along);
      furthestBack = std::min(furthestBack, along);
      // Whole units are counted from the start, not from the world's grid: with a start at x = 0.3
      // the object may stand at 1.3 or 2.3.
      if (row.snapping) {
        for (int axis = 0; axis < 3; ++axis)
          EXPECT_NEAR(offset[axis], std::round(offset[axis]), 1e-4f) << "frame " << frame;
      }
    }
    EXPECT_TRUE(t.IsActive());
    // The factor leaves room for the swing fading before its first peak, for the rounding of
    // snapped offsets, and for frames that miss the peak itself.
    EXPECT_GT(furthest, 0.6f * glm::length(row.punch)) << "it does swing out";
    if (row.elasticity == 0.0f) {
      EXPECT_GE(furthestBack, -1e-6f) << "never past the start";
    }
    if (row.elasticity == 1.0f) {
      EXPECT_LT(furthestBack, -0.3f * glm::length(row.punch)) << "swings the other way too";
    }
    // The small extra carries the sum over 1 s even if the 60 rounded steps fall slightly short of
    // it.
    engine.Tick(1.0f / 60.0f + 1e-4f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(object.transform().localPosition(), start) << "exactly where it started";
  }
}

TEST_F(TweensTest, ColourWaitsOutItsDelayThenEasesFromTheColourItFinds) {
  Swatch& swatch = object.Add<Swatch>();
  // The tween is given the base class, so it must work without knowing the concrete component.
  Graphic& graphic = swatch;
  graphic.color = Color{1, 0, 0, 1};
  const Color target{0, 0, 1, 0.5f};
  const Color green{0, 1, 0, 1};
  tweens.ColorTo(graphic, target, 1.0f)
      .SetDelay(0.375f)
      .SetEase(Ease::InQuad)
      .OnComplete(Record("colour"));
  Frames(1, 0.25f);
  EXPECT_EQ(graphic.color, Color(1, 0, 0, 1)) << "still in its delay";
  // The start colour is taken when the delay ends, not when the tween is made. The blend below
  // therefore runs from green, and red must not show in it.
  graphic.color = green;  // something else recolours it before the tween begins
  Frames(1, 0.25f);       // the delay's last 0.125 s, then 0.125 s of tween
  const auto expected = [&](float p) { return green * (1.0f - p) + target * p; };
  // The tween has run 0.125 s of 1 s, and in-quad squares that progress. All four channels are
  // compared, alpha included.
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(graphic.color[c], expected(0.125f * 0.125f)[c], 1e-6f);
  Frames(2, 0.25f);
  // Two more frames bring the progress to 0.125 + 0.5 = 0.625.
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(graphic.color[c], expected(0.625f * 0.625f)[c], 1e-6f);
  Frames(1, 0.25f);
  EXPECT_TRUE(events.empty());
  // The tween's time goes from 0.875 s to exactly 1 s, in the sixth frame.
  Frames(1, 0.125f);
  EXPECT_EQ(graphic.color, target);
  EXPECT_EQ(events, (std::vector<std::string>{"colour@6"}));
}

TEST_F(TweensTest, FillAmountFollowsItsSetter) {
  Gauge& gauge = object.Add<Gauge>();
  tweens.FillTo(gauge, 0.0f, 1.0f).SetEase(Ease::Linear);
  Frames(1, 0.25f);
  // The tween starts from the gauge's own value of 1, so a quarter of the way down to 0 leaves
  // 0.75.
  EXPECT_FLOAT_EQ(gauge.fillAmount(), 0.75f);
  Frames(3, 0.25f);
  EXPECT_EQ(gauge.fillAmount(), 0.0f);
}

TEST_F(TweensTest, PauseAndKillByTargetReachEveryTweenOnTheObjectAndItsComponents) {
  SceneObject& other = engine.CreateSceneObject("other");
  Swatch& swatch = object.Add<Swatch>();
  Tween scale = tweens.ScaleTo(object, glm::vec3(2.0f), 1.0f).SetEase(Ease::Linear);
  Tween move = tweens.GlideTo(object, glm::vec3(1.0f), 1.0f).OnComplete(Record("move"));
  Tween colour = tweens.ColorTo(swatch, colors::kBlack, 1.0f).OnComplete(Record("colour"));
  Tween elsewhere = tweens.ScaleTo(other, glm::vec3(2.0f), 1.0f).OnComplete(Record("other"));
  Frames(1, 0.25f);
  // Two tweens target the object and one targets its Swatch component. The tween on the other
  // object is not counted and keeps running.
  EXPECT_EQ(tweens.Pause(object), 3);
  EXPECT_FALSE(scale.IsPlaying());
  EXPECT_TRUE(scale.IsActive());
  const glm::vec3 pausedScale = object.transform().localScale();
  const Color pausedColour = swatch.color;
  // The pause lasts longer than the tweens have left, so one that still ran would change its value
  // or complete here.
  Frames(4, 0.25f);
  EXPECT_EQ(object.transform().localScale(), pausedScale);
  EXPECT_EQ(swatch.color, pausedColour);
  EXPECT_EQ(events, (std::vector<std::string>{"other@4"}));
  // This one was not paused and finished in frame 4, after 4 * 0.25 s.
  EXPECT_FALSE(elsewhere.IsActive());

  EXPECT_EQ(tweens.Play(object), 3);
  Frames(1, 0.25f);
  // The paused second does not count: 0.25 s before it and 0.25 s after it make half of the way
  // from 1 to 2.
  EXPECT_FLOAT_EQ(object.transform().localScale().x, 1.5f) << "resumes where it was paused";
  EXPECT_EQ(tweens.Kill(object), 3);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(colour.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
  // Long enough for the killed tweens to have finished, so a callback that still ran would show up
  // in the list.
  Frames(8, 0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"other@4"})) << "a quiet kill never completes";
  EXPECT_FLOAT_EQ(object.transform().localScale().x, 1.5f);
}

TEST_F(TweensTest, PausedPulseStaysWhereTheGameSetsItBack) {
  tweens.ScaleTo(object, glm::vec3(1.2f), 0.4f).SetLoops(-1, LoopType::Restart);
  // About 0.117 s into a 0.4 s repetition, so the scale is somewhere between its ends when it is
  // paused.
  Frames(7, 1.0f / 60.0f);
  EXPECT_NE(object.transform().localScale(), glm::vec3(1.0f));
  tweens.Pause(object);
  // A paused tween writes nothing, not even its last value, so the scale set by hand has to
  // survive the next 60 frames.
  object.transform().setLocalScale(glm::vec3(1.0f));
  Frames(60, 1.0f / 60.0f);
  EXPECT_EQ(object.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweensTest, KillByTargetWithCompleteJumpsToTheEnd) {
  // With an even number of yoyo repetitions the last one runs backwards, so completing early must
  // land on the start and not on 5.
  Tween t = tweens.GlideTo(object, glm::vec3(5.0f), 1.0f).SetLoops(2, LoopType::Yoyo);
  tweens.ScaleTo(object, glm::vec3(3.0f), 1.0f).OnComplete(Record("scale"));
  Frames(1, 0.25f);
  EXPECT_EQ(tweens.Kill(object, true), 2);
  EXPECT_EQ(object.transform().localPosition(), glm::vec3(0.0f)) << "even yoyo ends at start";
  EXPECT_EQ(object.transform().localScale(), glm::vec3(3.0f));
  // The callback runs inside Kill, so it still carries the number of the one frame that passed.
  EXPECT_EQ(events, (std::vector<std::string>{"scale@1"}));
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweensTest, TimeScaleDrivesScaledTweensButNotUnscaledOnes) {
  struct Row {
    float timeScale;
    bool ignoreScale;
    float expected;  // after 0.75 s of frames on a 1 s linear tween with a 0.25 s delay
  };
  // At scale 0.5 the 0.75 s become 0.375 s, less the 0.25 s delay: 0.125. At scale 2 they become
  // 1.5 s, which is past the end, so 1. Unscaled tweens reach 0.75 - 0.25 = 0.5 whatever the
  // scale, and the delay follows the same clock as the tween.
  const Row rows[] = {
      {0.0f, false, 0.0f}, {0.0f, true, 0.5f}, {0.5f, false, 0.125f},
      {2.0f, false, 1.0f}, {2.0f, true, 0.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << "scale " << row.timeScale << " unscaled " << row.ignoreScale);
    Time::setScale(row.timeScale);
    float value = -1.0f;
    Tween t = tweens.FloatTo(object, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetDelay(0.25f)
                  .SetUpdate(row.ignoreScale);
    Frames(6, 0.125f);
    // With time stopped the tween does not leave its delay, the setter is not called and value
    // keeps its -1. The max turns that into the 0 the row expects.
    EXPECT_NEAR(std::max(value, 0.0f), row.expected, 1e-6f);
    t.Kill();
    engine.Tick(0.0f);
  }
}

TEST_F(TweensTest, DestroyedTargetEndsQuietly) {
  Swatch& swatch = object.Add<Swatch>();
  Tween scale = tweens.ScaleTo(object, glm::vec3(2.0f), 1.0f).OnComplete(Record("scale"));
  Tween colour = tweens.ColorTo(swatch, colors::kBlack, 1.0f).OnComplete(Record("colour"));
  SceneObject& survivor = engine.CreateSceneObject("survivor");
  Tween kept = tweens.ScaleTo(survivor, glm::vec3(2.0f), 1.0f).OnComplete(Record("kept"));
  Frames(1, 0.25f);
  // The handle must report the end straight after this call, before another frame has run.
  engine.Destroy(swatch);
  EXPECT_FALSE(colour.IsActive()) << "a target waiting for destruction is as good as gone";
  Frames(1, 0.25f);
  EXPECT_TRUE(scale.IsActive()) << "losing a component leaves the object's own tweens";
  engine.Destroy(object);
  // Completing would normally jump to the end and run the callback. With the target gone neither
  // may happen, so "colour" and "scale" are missing from the list below.
  colour.Kill(true);
  scale.Kill(true);
  Frames(8, 0.25f);
  EXPECT_FALSE(scale.IsActive());
  EXPECT_FALSE(kept.IsActive());
  // The survivor's tween runs its 1 s undisturbed and finishes in frame 4.
  EXPECT_EQ(events, (std::vector<std::string>{"kept@4"}));
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweensTest, SceneSwitchKeepsTheTweensOfKeptObjects) {
  SceneObject& kept = engine.CreateSceneObject("kept");
  engine.KeepAcrossScenes(kept);
  // Both tweens have the same length and start together, so the missing "gone" can only come from
  // the scene switch and not from timing.
  Tween stays = tweens.GlideTo(kept, glm::vec3(1.0f), 1.0f).OnComplete(Record("kept"));
  Tween goes = tweens.GlideTo(object, glm::vec3(1.0f), 1.0f).OnComplete(Record("gone"));
  Frames(1, 0.25f);
  // Switching from a callback: the runner is walking its list when the scene goes.
  tweens.FloatTo(kept, 0, 1, 0.25f, [](float) {}).OnComplete([&] { engine.LoadScene("Next"); });
  // The short tween completes in this frame, and its callback switches the scene from inside the
  // runner's pass. What follows must hold as soon as the frame is over.
  Frames(1, 0.25f);
  EXPECT_FALSE(goes.IsActive());
  EXPECT_TRUE(stays.IsActive());
  Frames(4, 0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"kept@4"}));
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweensTest, TweenMadeFromACompletionCallbackStepsFromTheNextFrame) {
  object.transform().setLocalScale(glm::vec3(1.0f));
  // Declared ahead of the callback, which captures them by reference and fills or kills them when
  // it runs.
  Tween back;
  Tween victim;
  std::vector<Tween> crowd;
  float later = 0.0f;
  tweens.ScaleTo(object, glm::vec3(2.0f), 0.25f).SetEase(Ease::Linear).OnComplete([&] {
    events.push_back("grown@" + std::to_string(Time::frameCount()));
    victim.Kill();  // made after this one, so not yet stepped in this pass
    back = tweens.ScaleTo(object, glm::vec3(1.0f), 0.5f)
               .SetEase(Ease::Linear)
               .OnComplete(Record("back"));
    // Enough new tweens to move the runner's storage while it is walking it.
    for (int i = 0; i < 64; ++i)
      crowd.push_back(tweens.FloatTo(object, 0, 1, 1.0f, [&](float v) { later = v; }));
  });
  // It has the same duration as the first tween and would complete in the same frame, so the kill
  // has to take effect in the middle of the pass.
  victim = tweens.FloatTo(engine.CreateSceneObject("v"), 0, 1, 0.25f, [](float) {})
               .OnComplete(Record("victim"));
  Frames(1, 0.25f);
  EXPECT_EQ(object.transform().localScale(), glm::vec3(2.0f)) << "the new tween waits a frame";
  EXPECT_EQ(later, 0.0f);
  EXPECT_TRUE(back.IsActive());
  Frames(1, 0.25f);
  // The new tween starts from 2, the value the first one left, and after 0.25 s of 0.5 s it is
  // halfway back to 1.
  EXPECT_FLOAT_EQ(object.transform().localScale().x, 1.5f) << "it begins from where it finds";
  Frames(1, 0.25f);
  EXPECT_EQ(object.transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(events, (std::vector<std::string>{"grown@1", "back@3"}));
  EXPECT_FALSE(victim.IsActive());
  // The crowd has run 0.5 s of 1 s, so its 64 tweens are what is left.
  EXPECT_EQ(tweens.ActiveCount(), 64);
}

TEST_F(TweensTest, TweenMadeDuringUpdateRunsItsFullDurationFromThatFrame) {
  struct Starter final : Behaviour<Starter> {
    std::function<void()> once;
    void OnFrame() override {
      // The function is moved out before it is called, so it runs in one frame and not in each
      // that follows.
      if (once) std::exchange(once, nullptr)();
    }
  };
  float value = -1.0f;
  object.Add<Starter>().once = [&] {
    Tweens::Instance()
        .FloatTo(object, 0, 1, 0.5f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .OnComplete(Record("made"));
  };
  // The component makes the tween during this frame. If the frame's 0.25 s were charged to it,
  // value would already be 0.5 here and the tween would end a frame early.
  Frames(1, 0.25f);
  EXPECT_EQ(value, -1.0f) << "the frame's time had passed before the tween was made";
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(value, 0.5f);
  Frames(1, 0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"made@3"}));
}

TEST_F(TweensTest, SetterThatKillsItsOwnTweenStopsIt) {
  Tween self;
  int writes = 0;
  // The setter captures the handle by reference, because the handle is not assigned until FloatTo
  // returns. This works as the first write comes with the first frame and not from within the
  // call.
  self = tweens.FloatTo(object, 0, 1, 1.0f, [&](float) {
    ++writes;
    self.Kill();
  });
  self.OnComplete(Record("self"));
  // Four frames cover the whole duration, so a tween that ignored the kill would make more writes
  // and complete.
  Frames(4, 0.25f);
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(events.empty());
}

TEST_F(TweensTest, ZeroDurationCompletesOnItsFirstStepAndEndlessOnesDoNotHang) {
  // A tween without length still waits for the runner: nothing moves until the first frame, as the
  // position check below shows.
  Tween once = tweens.GlideTo(object, glm::vec3(2.0f), 0.0f).OnComplete(Record("once"));
  SceneObject& other = engine.CreateSceneObject("other");
  // A negative duration behaves like zero. Together with endless loops there is no repetition
  // length to use up time, so stepping must not loop until the time is spent. The object takes the
  // end value and the tween stays active.
  Tween endless = tweens.GlideTo(other, glm::vec3(3.0f), -1.0f).SetLoops(-1);
  EXPECT_EQ(object.transform().localPosition(), glm::vec3(0.0f));
  Frames(3, 0.25f);
  EXPECT_EQ(object.transform().localPosition(), glm::vec3(2.0f));
  EXPECT_EQ(events, (std::vector<std::string>{"once@1"}));
  EXPECT_FALSE(once.IsActive());
  EXPECT_EQ(other.transform().localPosition(), glm::vec3(3.0f));
  EXPECT_TRUE(endless.IsActive());
}

TEST_F(TweensTest, EventsTellABeginAfterTheDelayAndACompletionBeforeItsCallback) {
  const Connection heard = tweens.events().Connect([this](const Tweens::Event& e) {
    const char* phase = e.phase == Tweens::Event::Phase::Started ? "start" : "complete";
    events.push_back(std::string(phase) + ":" + e.kind + ":" + e.target->name() + "@" +
                     std::to_string(Time::frameCount()));
  });
  // The 0.3 s delay ends within frame 2, which gives the start event. The tween is over at 0.8 s,
  // which frame 4 reaches at 1 s, and there the event comes before the callback.
  tweens.ScaleTo(object, glm::vec3(2.0f), 0.5f).SetDelay(0.3f).OnComplete(Record("callback"));
  SceneObject& quiet = engine.CreateSceneObject("quiet");
  Tween killed = tweens.GlideTo(quiet, glm::vec3(1.0f), 1.0f);
  SceneObject& jumped = engine.CreateSceneObject("jumped");
  Tween completedEarly = tweens.FloatTo(jumped, 0, 1, 1.0f, [](float) {});
  Frames(1, 0.25f);
  // A plain kill sends no event, so "quiet" has a start and no completion. The forced completion
  // on the next line does send one, though that tween has no callback.
  killed.Kill();
  completedEarly.Kill(true);
  Frames(3, 0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"start:move:quiet@1", "start:float:jumped@1",
                                              "complete:float:jumped@1", "start:scale:target@2",
                                              "complete:scale:target@4", "callback@4"}));
}

TEST(TweenHandleTest, HandleFromAnEarlierEngineReachesNothing) {
  // Declared outside the block so that it outlives the engine whose tween it refers to.
  Tween stale;
  {
    Engine first;
    Tweens& tweens = first.Install<Tweens>();
    stale = tweens.FloatTo(first.CreateSceneObject("a"), 0, 1, 1.0f, [](float) {});
    EXPECT_TRUE(stale.IsActive());
  }
  EXPECT_FALSE(stale.IsActive()) << "no engine at all";
  Engine second;
  Tweens& tweens = second.Install<Tweens>();
  // Being the first tween of its engine, as the stale one was of the earlier engine, this is the
  // one a handle would hit if it went by position alone.
  Tween fresh = tweens.FloatTo(second.CreateSceneObject("b"), 0, 1, 1.0f, [](float) {});
  EXPECT_FALSE(stale.IsActive());
  stale.Kill();
  stale.Pause();
  // Neither the kill nor the pause through the old handle may have touched the new tween.
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_FALSE(Tween().IsActive());
}

}  // namespace
}  // namespace hr::test
