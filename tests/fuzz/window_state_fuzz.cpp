// SPDX-License-Identifier: MIT
// window.json, the window's size and fullscreen state between launches, as a crash, another
// program or a hand edit may leave it: it reads as nothing or as a state within the bounds a
// window can have, the state it reads is the one the document holds, and a window placed from
// it fits the display it opens on, whatever the display's size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/render/WindowPlacement.h"

namespace {

using hr::WindowPlacement;
using hr::WindowState;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "window_state_fuzz: %s\n", what);
  std::abort();
}

bool Within(int side) {
  return side >= WindowPlacement::kMinSide && side <= WindowPlacement::kMaxSide;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<WindowState> state = WindowPlacement::Parse(text);
  if (!state) return 0;
  Check(Within(state->size.x) && Within(state->size.y), "a size beyond what a window can have");
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  Check(document.is_object(), "a state read from something that is no JSON object");
  Check(document.at("width") == state->size.x && document.at("height") == state->size.y &&
            document.at("fullscreen") == state->fullscreen,
        "the state read differs from the document's");

  // The display's usable area and the window manager's frame, from the input's own bytes.
  const int usableX = 100 + static_cast<int>(size % 4000);
  const int usableY = 100 + static_cast<int>((size * 7919) % 4000);
  const WindowPlacement::Frame frame{static_cast<int>(size % 40), 1, 1, 1};
  const glm::ivec2 chosen = WindowPlacement::Choose(state, {usableX, usableY}, frame);
  Check(chosen.x > 0 && chosen.y > 0, "no window at all");
  Check(WindowPlacement::Fits(chosen, {usableX, usableY}, frame) ||
            chosen == WindowPlacement::kAspect,
        "the window does not fit the display it opens on");
  return 0;
}
