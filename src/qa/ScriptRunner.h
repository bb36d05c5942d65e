// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "qa/ScriptCommand.h"

class SessionView;
class Screenshots;
class Trace;
namespace hr {
class SceneObject;
}

// Runs an automation script against a session, frame by frame at the fixed step. A step that
// cannot do what it says (a failed expectation, a click on a hidden object, a press of a mode
// without a button, an event that does not come in time) is reported with its line and the
// script goes on; the result then says that the script failed.
class ScriptRunner final {
 public:
  static constexpr int kPassed = 0;
  static constexpr int kFailed = 1;  // some step failed
  static constexpr int kBroken = 2;  // the script could not be read or checked
  static constexpr std::size_t kMaxScriptBytes = 16u << 20;

  // Dumps go to `out`; failures, as "hushrun: FILE:LINE: what", to `err`.
  ScriptRunner(SessionView& session, Trace& trace, std::ostream& out, std::ostream& err,
               std::string scriptName);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  int Run(const std::vector<ScriptCommand>& commands);
  // A file of the run (its trace) that a screenshot must not write over.
  void Protect(std::filesystem::path file) { protected_.push_back(std::move(file)); }
  // Reads and checks the whole file, then runs it.
  int RunFile(const std::filesystem::path& file);

 private:
  struct Step;

  void Frame();
  void Execute(const ScriptCommand& command);
  void ClickAndFrame(const ScriptCommand& command, const hr::SceneObject* object,
                     const std::string& name);
  void Wait(const ScriptCommand& command, const ScriptCommand::Until& until);
  // Whether every picture the script takes has somewhere to go; says why not otherwise.
  bool CheckScreenshotTargets(const std::vector<ScriptCommand>& commands);
  void Fail(const ScriptCommand& command, const std::string& message);

  SessionView& session_;
  Trace& trace_;
  std::ostream& out_;
  std::ostream& err_;
  std::string scriptName_;
  int failures_ = 0;
  const ScriptCommand::Until* waitingFor_ = nullptr;
  bool arrived_ = false;
  std::vector<nlohmann::ordered_json> clicks_;  // the click events of the current frame
  std::unique_ptr<Screenshots> screenshots_;    // made by the first screenshot
  std::vector<std::filesystem::path> protected_;
};
