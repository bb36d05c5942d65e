// SPDX-License-Identifier: MIT
#include "services/NotchScreen.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/sdk/NotchHelper.h"

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const auto end = text.find(separator, start);
    pieces.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

// An integer as the helper's platform writes and reads them: surrounding white space and a
// leading sign allowed, nothing else, and it must fit 32 bits.
std::optional<std::int32_t> ParseInt(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // One sign: from_chars reads a '-' itself, so a '-' after the '+' would be a second.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void NotchScreen::OnCreate() {
  if (isSafeAreaGet) {
    engine().DestroyNow(sceneObject());
    return;
  }
  isSafeAreaGet = true;
  engine().KeepAcrossScenes(sceneObject());
  InitSafeArea();
  StartRoutine(SetSafeArea());
}

void NotchScreen::InitSafeArea() {
  _ajc = std::make_shared<hr::NotchHelper>();
  _ajc->Gather();
}

hr::Routine NotchScreen::SetSafeArea() {
  while (notchInfo.empty()) {
    notchInfo = _ajc ? _ajc->GetNotchInfo() : std::string();
    co_await hr::NextFrame{};
  }
  ParseNotchInfo(notchInfo);
}

void NotchScreen::ParseNotchInfo(std::string_view info) {
  const std::vector<std::string_view> pieces = Split(info, '_');
  isNotch = false;
  if (ParseInt(pieces[0]) == 1) isNotch = true;
  const std::string_view rectangle = pieces.size() > 1 ? pieces[1] : std::string_view();
  if (rectangle.empty()) return;
  const std::vector<std::string_view> edges = Split(rectangle, ',');
  SafeAreaHeight = 0;
  if (edges.size() != 4) return;
  const std::optional<std::int32_t> top = ParseInt(edges[1]);
  if (!top) return;
  const std::optional<std::int32_t> bottom = ParseInt(edges[3]);
  if (!bottom) return;
  // In 64 bits: edges far apart would overflow; a height that does not fit is no height.
  const std::int64_t height = std::abs(static_cast<std::int64_t>(*bottom) - *top);
  if (height <= std::numeric_limits<int>::max()) SafeAreaHeight = static_cast<int>(height);
}

void NotchScreen::ResetStatics() {
  isSafeAreaGet = false;
  notchInfo.clear();
  isNotch = false;
  SafeAreaHeight = 0;
  _ajc.reset();
}
