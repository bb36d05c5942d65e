// SPDX-License-Identifier: MIT
#include "qa/ScriptRunner.h"

#include <ostream>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "gameplay/TestControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/files/BoundedFile.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "qa/Screenshots.h"
#include "qa/ScriptParser.h"
#include "qa/ScriptPointer.h"
#include "qa/SessionView.h"
#include "qa/StateDump.h"
#include "qa/Trace.h"
#include "services/FreeAdsUIController.h"

namespace {

// Plays the commands of a script in order and turns failed steps into messages and an exit code.
// RunFile reads and parses the file, Run checks the screenshot targets before the first command,
// and Execute hands each action to the matching overload of Step. Frames go through Frame, which
// ticks the session and then closes the trace's frame. Results come back through the trace: the
// listener set in the constructor records clicks and the awaited event, which ClickAndFrame and
// Wait read after running frames.
bool Matches(const ScriptCommand::Until& until, const Trace::Event& event) {
  if (event.value("event", std::string()) != until.event) return false;
  // Each field asked for must be there and equal; other fields of the event are ignored. With no
  // fields asked for, the event's name is enough.
  for (const auto& [key, value] : until.where.items()) {
    const auto field = event.find(key);
    if (field == event.end() || *field != value) return false;
  }
  return true;
}

std::string Describe(const ScriptCommand::Until& until) {
  std::string text = fmt::format("\"{}\"", until.event);
  if (!until.where.empty()) text += " where " + until.where.dump();
  return text;
}

// The whole script, from a regular file only: a folder would read as an empty script that
// passes, a device such as /dev/zero would never end, and a FIFO would wait for a writer.
std::string ReadScript(const std::filesystem::path& file, std::string& text) {
  hr::BoundedFile::Read read = hr::BoundedFile::ReadAll(file, ScriptRunner::kMaxScriptBytes);
  switch (read.problem) {
    case hr::BoundedFile::Problem::None:
      text = std::move(read.bytes);
      return {};
    case hr::BoundedFile::Problem::Missing:
    case hr::BoundedFile::Problem::Unreadable:
      return "cannot read the script";
    case hr::BoundedFile::Problem::TooLarge:
      // The shift turns bytes into MiB: 16 << 20 bytes is printed as 16.
      return fmt::format("is longer than the {} MiB a script may be",
                         ScriptRunner::kMaxScriptBytes >> 20);
    default:
      return read.Explain("a script", ScriptRunner::kMaxScriptBytes);
  }
}

}  // namespace

// Visits one command's action.
struct ScriptRunner::Step {
  // Both are references, which is enough because Execute makes a Step for one visit only.
  ScriptRunner& runner;
  const ScriptCommand& command;

  void operator()(const ScriptCommand::RunFrames& run) const {
    for (std::int64_t i = 0; i < run.frames; ++i) runner.Frame();
  }
  void operator()(const ScriptCommand::Click& click) const {
    // Find's result goes on unchecked, as ClickCentre reports a null object itself.
    runner.ClickAndFrame(command, runner.session_.Find(click.name), click.name);
  }
  void operator()(const ScriptCommand::Press& press) const {
    const hr::Button* button = runner.session_.level().ButtonFor(press.mode);
    if (!button) {
      runner.Fail(command, fmt::format("the level has no button for {}", WalkTypeName(press.mode)));
      // A failed press still takes one frame, as a refused click does in ClickAndFrame, so later
      // steps keep their timing.
      runner.Frame();
      return;
    }
    runner.ClickAndFrame(command, &button->sceneObject(), button->sceneObject().name());
  }
  void operator()(const ScriptCommand::Key& key) const {
    hr::Input::QueueKeyDown(key.key);
    runner.Frame();
  }
  void operator()(const ScriptCommand::GuiClick& gui) const {
    hr::Gui* system = runner.session_.engine().Get<hr::Gui>();
    // The frame below runs whether or not the label was found.
    if (!system || !system->ClickLabel(gui.label))
      runner.Fail(command,
                  fmt::format("no debug GUI button \"{}\" was drawn in the last frame", gui.label));
    runner.Frame();
  }
  void operator()(const ScriptCommand::Until& until) const { runner.Wait(command, until); }
  void operator()(const ScriptCommand::Pref& pref) const {
    // Sets the preference at once, without running a frame.
    if (const auto* i = std::get_if<std::int32_t>(&pref.value))
      hr::Preferences::SetInt(pref.key, *i);
    else
      hr::Preferences::SetFloat(pref.key, std::get<float>(pref.value));
  }
  void operator()(const ScriptCommand::Dump&) const {
    runner.out_ << StateDump::ToLine(StateDump::Capture(runner.session_)) << '\n';
  }
  void operator()(const ScriptCommand::Ads& ads) const {
    hr::AdNetwork* network = runner.session_.engine().Get<hr::AdNetwork>();
    if (!network) return runner.Fail(command, "the game has no ad network");
    // The change is laid over the policy now in force, so earlier "ads" lines keep their effect.
    // The parser tried it on a default policy only, hence the second check; on an error the old
    // policy stays.
    const auto changed = network->policy().With(ads.change);
    if (!changed) return runner.Fail(command, changed.error);
    network->SetPolicy(*changed.policy);
  }
  void operator()(const ScriptCommand::AdRequest& request) const {
    FreeAdsUIController* router = FreeAdsUIController::Instance.get();
    if (!router) return runner.Fail(command, "there is no rewarded-ad router");
    router->ShowAds(request.type);
  }
  void operator()(const ScriptCommand::Screenshot& shot) const {
    if (!runner.screenshots_) runner.screenshots_ = std::make_unique<Screenshots>();
    const std::string why =
        runner.screenshots_->Save(runner.session_.engine(), shot.out, {shot.width, shot.height});
    if (!why.empty())
      runner.Fail(command, fmt::format("no screenshot {}: {}", shot.out.string(), why));
  }
  void operator()(const ScriptExpectation& expectation) const {
    // Kept in a local because At returns a pointer, which must stay valid while Check reads it.
    const StateDump::Json dump = StateDump::Capture(runner.session_);
    if (auto failure = expectation.Check(StateDump::At(dump, expectation.path())))
      runner.Fail(command, *failure);
  }
};

ScriptRunner::ScriptRunner(SessionView& session, Trace& trace, std::ostream& out, std::ostream& err,
                           std::string scriptName)
    : session_(session), trace_(trace), out_(out), err_(err), scriptName_(std::move(scriptName)) {
  trace_.Listen([this](const Trace::Event& event) {
    // waitingFor_ is set only inside Wait, so an event that came before the wait does not count.
    if (waitingFor_ && Matches(*waitingFor_, event)) arrived_ = true;
    if (event.value("event", std::string()) == "click") clicks_.push_back(event);
  });
}

// Defined here, where Screenshots is a complete type, because the header only declares it and
// unique_ptr needs the whole type to delete it.
ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::RunFile(const std::filesystem::path& file) {
  std::string text;
  if (const std::string why = ReadScript(file, text); !why.empty()) {
    err_ << fmt::format("hushrun: {}: {}\n", scriptName_, why);
    return kBroken;
  }
  const ScriptParser::Parsed parsed = ScriptParser::Parse(text);
  if (parsed.error) {
    err_ << fmt::format("hushrun: {}:{}: {}\n", scriptName_, parsed.error->line,
                        parsed.error->message);
    return kBroken;
  }
  return Run(parsed.commands);
}

int ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
  // Comes before the first command, so a bad target on the last line stops the script before it
  // has run a frame.
  if (!CheckScreenshotTargets(commands)) return kBroken;
  for (const ScriptCommand& command : commands) Execute(command);
  out_.flush();
  // The count is not reset between calls, so a second Run on the same runner still reports
  // failures of the first.
  if (failures_ == 0) return kPassed;
  err_ << fmt::format("hushrun: {}: {} step{} failed\n", scriptName_, failures_,
                      failures_ == 1 ? "" : "s");
  return kFailed;
}

bool ScriptRunner::CheckScreenshotTargets(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& command : commands) {
    const auto* shot = std::get_if<ScriptCommand::Screenshot>(&command.action);
    if (!shot) continue;
    std::string why = Screenshots::CheckTarget(shot->out);
    std::error_code ignored;
    // Compares the files themselves, so another spelling or a link to the script is caught. With
    // the error code a picture that does not exist yet gives false instead of an exception.
    if (why.empty() && std::filesystem::equivalent(shot->out, scriptName_, ignored))
      why = "it is the script itself";
    for (const std::filesystem::path& file : protected_)
      if (why.empty() && std::filesystem::equivalent(shot->out, file, ignored))
        why = "it is the run's trace";
    if (why.empty()) continue;
    err_ << fmt::format("hushrun: {}:{}: cannot write the screenshot {}: {}\n", scriptName_,
                        command.line, shot->out.string(), why);
    return false;
  }
  return true;
}

void ScriptRunner::Execute(const ScriptCommand& command) {
  // Emitted before the action runs, so what the step causes, a failure included, follows its line
  // in the trace.
  trace_.Emit({{"event", "script"}, {"line", command.line}, {"cmd", command.name}});
  std::visit(Step{*this, command}, command.action);
}

void ScriptRunner::Frame() {
  session_.Tick(hr::Time::kFixedStep);
  trace_.EndFrame();
}

void ScriptRunner::ClickAndFrame(const ScriptCommand& command, const hr::SceneObject* object,
                                 const std::string& name) {
  if (const std::string why = ScriptPointer::ClickCentre(object, name); !why.empty()) {
    Fail(command, "cannot click: " + why);
    Frame();
    return;
  }
  // Drops clicks recorded in earlier frames, so what is found below came from this frame.
  clicks_.clear();
  Frame();
  if (clicks_.empty()) {
    Fail(command, fmt::format("the click on \"{}\" was not dispatched", name));
    return;
  }
  // Through normal dispatch something in front may take the click: that is a failed step.
  const auto& click = clicks_.front();
  const std::string hit = click.value("hit", ""), handler = click.value("handler", "");
  const bool delivered = click.value("delivered", false);
  // The name may match either field: when a click lands on a label inside a button, the label is
  // the hit and the button the handler.
  if (delivered && (hit == name || handler == name)) return;
  // Names the handler if there was one, otherwise the object hit. With neither, the message says
  // that the click reached nothing.
  const std::string target = !handler.empty() ? handler : hit;
  Fail(command, fmt::format("the click on \"{}\" reached {}{}", name,
                            target.empty() ? "nothing" : "\"" + target + "\"",
                            delivered || target.empty() ? "" : ", which did not take it"));
}

void ScriptRunner::Wait(const ScriptCommand& command, const ScriptCommand::Until& until) {
  // Points into the command being run and is cleared after the loop, so the listener never looks
  // at an old one.
  waitingFor_ = &until;
  arrived_ = false;
  // Stops after the frame in which the event came. A timeout of 2 s at 60 frames a second allows
  // at most 120 frames.
  for (std::int64_t i = 0; i < until.maxFrames && !arrived_; ++i) Frame();
  waitingFor_ = nullptr;
  if (!arrived_)
    Fail(command, fmt::format("no event {} within {} s", Describe(until), until.timeout));
}

// Records the failure and returns, so a caller that must not go on has to return by itself. The
// count decides the result of Run.
void ScriptRunner::Fail(const ScriptCommand& command, const std::string& message) {
  ++failures_;
  trace_.Emit({{"event", "failure"}, {"line", command.line}, {"message", message}});
  err_ << fmt::format("hushrun: {}:{}: {}\n", scriptName_, command.line, message);
}
