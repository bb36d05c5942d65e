// SPDX-License-Identifier: MIT
#include "qa/StateDump.h"

#include <charconv>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "qa/DumpSections.h"
#include "qa/SessionView.h"
#include "qa/Trace.h"

// Turns a session into one ordered JSON document, prints such a document as a single line, and
// finds values in it by dotted path. Capture puts frame and time first, then what each registered
// section writes, under that section's key. ToLine takes frame and time out again, because
// Trace::Line writes those two itself.
StateDump::Json StateDump::Capture(SessionView& session) {
  session.engine().looks().Settle();  // what shows, as a frame-by-frame game would show it
  Json dump{{"frame", hr::Time::frameCount()}, {"time", Trace::Rounded(hr::Time::time())}};
  for (const DumpSection& section : DumpSections())
    dump[std::string(section.key)] = section.write(session);
  return dump;
}

std::string StateDump::ToLine(const Json& dump) {
  // Works on a copy, since the two erased keys must stay in the caller's dump.
  Json body = dump;
  const std::int64_t frame = body.value("frame", std::int64_t{0});
  const double time = body.value("time", 0.0);
  body.erase("frame");
  body.erase("time");
  return Trace::Line(frame, time, body);
}

const StateDump::Json* StateDump::At(const Json& dump, std::string_view path) {
  const Json* node = &dump;
  while (node) {
    const std::size_t dot = path.find('.');
    const std::string_view step = path.substr(0, dot);
    if (node->is_object()) {
      const auto it = node->find(std::string(step));
      node = it == node->end() ? nullptr : &*it;
    } else if (node->is_array()) {
      std::size_t index = 0;
      const auto [end, error] = std::from_chars(step.data(), step.data() + step.size(), index);
      // The whole step must be a number: "0" picks the first element, while "0x" or an empty step
      // gives nullptr.
      const bool whole = error == std::errc() && end == step.data() + step.size();
      node = whole && index < node->size() ? &(*node)[index] : nullptr;
    } else {
      node = nullptr;
    }
    if (dot == std::string_view::npos) break;
    path.remove_prefix(dot + 1);
  }
  return node;
}
