// SPDX-License-Identifier: MIT
// "mode", "press", and the "start", "pass" and "fail" of every run.
#include <optional>

#include "gameplay/RunSignals.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "qa/SessionView.h"
#include "qa/Trace.h"
#include "qa/TraceSource.h"

namespace qa::trace {
namespace {

// A run's start and end are reported once their frame is over, after the frame's own events.
class RunSource final : public TraceSource {
 public:
  // The signals of a run only set flags here; EndFrame turns them into events when the trace
  // reports the end of the frame. "mode" and "press" are written at once and so come before a
  // "start" or "fail" of the same frame.
  RunSource(SessionView& session, Trace& trace) : session_(session), trace_(trace) {
    connections_[0] =
        RunSignals::modeChanged.Connect([this](std::string_view who, WalkType from, WalkType to) {
          if (!trace_.heard()) return;
          trace_.Emit({{"event", "mode"},
                       {"who", who},
                       {"from", WalkTypeName(from)},
                       {"to", WalkTypeName(to)}});
        });
    connections_[1] = RunSignals::pressed.Connect([this](WalkType mode, PressVerdict verdict) {
      if (!trace_.heard()) return;
      trace_.Emit(
          {{"event", "press"}, {"mode", WalkTypeName(mode)}, {"row", PressVerdictRow(verdict)}});
    });
    connections_[2] = RunSignals::runStarted.Connect([this] { started_ = true; });
    // Holds the outcome as well as the fact: empty means no run ended, false a failed run, true a
    // won one.
    connections_[3] = RunSignals::runEnded.Connect([this](bool won) { ended_ = won; });
    connections_[4] = trace_.frameEnded().Connect([this] { EndFrame(); });
  }

 private:
  struct Started {
    int level = 0;
    int recipe = -1;
    double time = 0.0;
  };

  void EndFrame() {
    const TestControl& level = session_.level();
    // Start is handled before end, so a run that does both in one frame is written in that order
    // and its end uses the fresh run_.
    if (std::exchange(started_, false)) {
      // Recorded even when nobody listens, so that a trace heard only from mid-run still ends with
      // the right level and start time.
      run_ = {level.NowLevel(), level.ConfigIndex(), hr::Time::time()};
      if (trace_.heard())
        trace_.Emit({{"event", "start"}, {"level", run_.level}, {"recipe", run_.recipe}});
    }
    // Cleared whether or not it is written; otherwise an unheard end would turn up in a later
    // frame.
    const std::optional<bool> won = std::exchange(ended_, std::nullopt);
    if (won && trace_.heard()) {
      // Level and recipe come from the start of the run, since a win may have moved the level on:
      // begun on 4 with NowLevel() now 5, it gives "level" 4 and "next" 5. A start at 12.0 and an
      // end at 47.5 give 35.5 seconds.
      Trace::Event end{{"event", *won ? "pass" : "fail"},
                       {"level", run_.level},
                       {"recipe", run_.recipe},
                       {"seconds", Trace::Rounded(hr::Time::time() - run_.time)},
                       {"coins", level.TempGem}};
      if (*won) end["next"] = level.NowLevel();
      trace_.Emit(std::move(end));
    }
  }

  SessionView& session_;
  Trace& trace_;
  bool started_ = false;
  std::optional<bool> ended_;
  Started run_;
  // Declared last and so destroyed first, while the fields its callbacks write to still exist.
  hr::Connection connections_[5];
};

}  // namespace

std::unique_ptr<TraceSource> Run(SessionView& session, Trace& trace) {
  return std::make_unique<RunSource>(session, trace);
}

}  // namespace qa::trace
