// SPDX-License-Identifier: MIT
// Automation scripts as a tester might write them, or mistype them: the parser must refuse any
// text with a line number and a message, or read it into commands, and the expectations it
// reads must check a dump without tripping over any value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "qa/ScriptParser.h"

namespace {

const ScriptExpectation::Json& Dump() {
  static const ScriptExpectation::Json dump = ScriptExpectation::Json::parse(R"({
    "frame": 3, "level": {"NowLevel": 1, "Buttons": ["Crawl", "Rope"], "skybox": null},
    "runner": {"position": [1.5, 0.0, -2.0], "IsRun": true, "NowType": "Crawl"}})");
  return dump;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ScriptParser::Parsed parsed = ScriptParser::Parse(text);
  if (parsed.error && (parsed.error->line < 1 || parsed.error->message.empty())) std::abort();
  if (parsed.error && !parsed.commands.empty()) std::abort();
  for (const ScriptCommand& command : parsed.commands) {
    if (const auto* expectation = std::get_if<ScriptExpectation>(&command.action)) {
      expectation->Check(&Dump());
      expectation->Check(nullptr);
      for (const auto& [key, value] : Dump().items()) expectation->Check(&value);
    }
  }
  return 0;
}
