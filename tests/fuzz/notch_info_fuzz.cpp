// SPDX-License-Identifier: MIT
// What a phone's notch helper answers ("1_0,0,1080,80"), as a device, a replay or a QA option
// may give it: the fetcher takes the answer from the helper, the top bar moves down by the
// height it reads, and the reading agrees with the fields of the answer as an independent
// reader sees them: a notch only for a flag of 1, a height only from four edges, never below 0.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/NotchHelper.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "services/IphoneXUIAdapt.h"
#include "services/NotchScreen.h"

namespace {

using Tandel::Client::Game::GamePlay::IphoneXUIAdapt;

constexpr float kScreenTop = 1920.0f;  // the reference canvas
constexpr int kFrames = 16;            // the helper's answer, then the adapter's next check

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "notch_info_fuzz: %s\n", what);
  std::abort();
}

std::string_view Field(std::string_view text, char separator, std::size_t index) {
  for (std::size_t i = 0; i < index; ++i) {
    const auto at = text.find(separator);
    if (at == std::string_view::npos) return {};
    text.remove_prefix(at + 1);
  }
  return text.substr(0, text.find(separator));
}

std::size_t Count(std::string_view text, char separator) {
  std::size_t count = 0;
  for (char c : text) count += c == separator;
  return count;
}

// strtoll over the field with its blanks around it: the value when the whole field is one
// integer of 32 bits with at most a sign before it.
bool ReadInt(std::string_view field, long long& value) {
  const std::string text(field);
  if (text.find('\0') != std::string::npos) return false;
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t' || *begin == '\r' || *begin == '\n') ++begin;
  if (*begin == '-' && begin[1] == '+') return false;  // one sign, not two
  if (*begin == '+' && (begin[1] == '+' || begin[1] == '-')) return false;
  if ((*begin == '+' || *begin == '-') && !(begin[1] >= '0' && begin[1] <= '9')) return false;
  if (!(*begin == '+' || *begin == '-' || (*begin >= '0' && *begin <= '9'))) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(begin, &end, 10);
  if (errno != 0 || value < INT32_MIN || value > INT32_MAX) return false;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  return *end == '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (hr::Debug::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::string answer(reinterpret_cast<const char*>(data), size);
  NotchScreen::ResetStatics();
  hr::NotchHelper::Reset();
  hr::NotchHelper::Configure(answer);

  hr::Engine engine;
  hr::SceneObject& canvas = engine.CreateSceneObject("Canvas");
  canvas.Add<hr::Canvas>();
  hr::SceneObject& bar = engine.CreateSceneObject("TopBar", &canvas.transform());
  bar.SetActive(false);
  auto& rect = bar.Add<hr::UiRect>();
  rect.anchorMin = {0.0f, 1.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.pivot = {0.5f, 1.0f};
  rect.sizeDelta = {0.0f, 200.0f};
  IphoneXUIAdapt& adapter = bar.Add<IphoneXUIAdapt>();
  bar.SetActive(true);
  engine.CreateSceneObject("NotchScreen").Add<NotchScreen>();
  engine.RunFrames(kFrames);

  // An empty answer is the helper still gathering: the fetcher keeps asking.
  Check(NotchScreen::notchInfo == answer, "the fetcher holds another answer than the helper's");
  const int height = NotchScreen::SafeAreaHeight;
  Check(height >= 0, "a negative notch height");

  long long flag = 0;
  const bool notch = ReadInt(Field(answer, '_', 0), flag) && flag == 1;
  Check(NotchScreen::isNotch == notch, "the notch flag disagrees with the answer's first field");
  const std::string_view edges = Count(answer, '_') >= 1 ? Field(answer, '_', 1) : "";
  long long top = 0;
  long long bottom = 0;
  const bool hasEdges = Count(edges, ',') == 3 && ReadInt(Field(edges, ',', 1), top) &&
                        ReadInt(Field(edges, ',', 3), bottom);
  // Edges too far apart for an int are no height at all.
  const long long expected =
      hasEdges && std::llabs(bottom - top) <= INT32_MAX ? std::llabs(bottom - top) : 0;
  Check(height == expected, "the height disagrees with the answer's edges");

  const hr::Rect placed = adapter.sceneObject().Get<hr::UiRect>()->CanvasRect();
  const float barTop = placed.y + placed.height;
  Check(std::isfinite(barTop), "the top bar is nowhere");
  Check(adapter.adapted() == NotchScreen::isNotch,
        "the top bar adapted to no notch, or not at all");
  const float wanted = NotchScreen::isNotch ? kScreenTop - static_cast<float>(height) : kScreenTop;
  Check(std::fabs(barTop - wanted) <= 1e-5f * std::fmax(1.0f, std::fabs(wanted)),
        "the top bar did not move by the notch's height");
  return 0;
}
