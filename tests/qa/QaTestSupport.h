// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "platform/engine/Debug.h"
#include "platform/render/Screen.h"
#include "qa/ScriptParser.h"
#include "qa/ScriptRunner.h"
#include "qa/Trace.h"

namespace qa_test {

// The pinned content the QA scripts play: level 1 is Start, Crawl_1 and Sneak_1 (in that order
// with seed 1), Finish; level 2 offers Rope and Crawl; level 3 Sneak, Rope and Crawl.
inline std::filesystem::path QaResources() {
  return std::filesystem::path(HR_SOURCE_DIR) / "tests" / "scripts" / "resources";
}

// A headless session on the pinned content with no save file.
class QaSessionTest : public ::testing::Test {
 protected:
  QaSessionTest() { hr::Debug::SetConsoleEnabled(false); }
  ~QaSessionTest() override {
    session.reset();
    hr::Screen::Reset();
    hr::Debug::SetLogEnabled(true);
  }

  static app::GameOptions Options(std::uint64_t seed = 1) {
    app::GameOptions options;
    options.headless = true;
    options.memoryPrefs = true;
    options.resourcesRoot = QaResources();
    options.seed = seed;
    return options;
  }
  app::GameSession& Start(std::uint64_t seed = 1) {
    session.reset();
    app::GameSession::Created created = app::GameSession::Create(Options(seed));
    EXPECT_TRUE(created.session) << created.error;
    session = std::move(created.session);
    return *session;
  }

  struct Ran {
    int code = 0;
    std::string out, err, trace;
  };
  // Starts a fresh session and runs the script text on it, traced.
  Ran RunScript(const std::string& text, std::uint64_t seed = 1) {
    return RunScriptOn(Start(seed), text);
  }
  static Ran RunScriptOn(app::GameSession& game, const std::string& text) {
    Ran ran;
    std::ostringstream out, err, traced;
    {
      Trace trace(game, &traced);
      ScriptRunner runner(game, trace, out, err, "test.jsonl");
      const ScriptParser::Parsed parsed = ScriptParser::Parse(text);
      EXPECT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->message;
      ran.code = runner.Run(parsed.commands);
    }
    ran.out = out.str();
    ran.err = err.str();
    ran.trace = traced.str();
    return ran;
  }

  std::unique_ptr<app::GameSession> session;
};

}  // namespace qa_test
