// SPDX-License-Identifier: MIT
// The page's program: the game in a browser tab. By the time main runs, the page (see
// platform/web/page/) has unpacked the content, loaded the save's folder from IndexedDB and made
// sure that no other tab plays on this save. The frames then come from the browser; main
// returns and leaves the session to them.
//
// The QA hooks at the end let a browser test watch the game as the scripts' dump does; they
// read, they never steer: the test taps the screen as a player would.
#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "gameplay/TestControl.h"
#include "gameplay/WalkType.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Time.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/BrowserFrames.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebWindow.h"
#include "qa/DumpSections.h"
#include "qa/StateDump.h"

namespace {

std::unique_ptr<app::GameSession>& Session() {
  static std::unique_ptr<app::GameSession> session;
  return session;
}

// What a QA hook hands to the page; valid until the next call.
const char* Answer(std::string text) {
  static std::string answer;
  answer = std::move(text);
  return answer.c_str();
}

}  // namespace

int main() {
  app::GameOptions game;
  game.headless = false;
  game.dataDir = hr::WebPage::kSaveFolder;
  game.resourcesRoot = hr::WebPage::kContentFolder;
  app::GameSession::Created created = app::GameSession::Create(game);
  if (!created.session) {
    hr::WebPage::Fail(created.error);
    return 1;
  }
  Session() = std::move(created.session);
  for (const std::string& notice : Session()->notices()) hr::WebPage::Tell(notice);
  // Told over the game for as long as it holds, and on the console as the desktop tells stderr.
  hr::WebPage::Notice(hr::Preferences::SaveNotice());
  static const hr::Connection saveNotices =
      hr::Preferences::SaveNoticeChanged().Connect([](const std::string& notice) {
        hr::WebPage::Tell(notice.empty() ? "Progress is saved again." : notice);
        hr::WebPage::Notice(notice);
      });
  hr::WebPage::Ready();
  hr::BrowserFrames::Start([](float delta) { Session()->Tick(delta); });
  return 0;
}

// The state dump, one line of JSON; "" before the game runs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_qa_dump() {
  if (!Session()) return "";
  return Answer(StateDump::ToLine(StateDump::Capture(*Session())));
}

// One section of the state dump ("runner"), as `{"frame":...,"runner":{...}}`; "" when there is
// no such section. A test that polls while it times the frames asks for what it needs: the whole
// dump keeps a slow phone's main thread for longer than a frame.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_qa_dump_section(const char* key) {
  if (!Session() || !key) return "";
  for (const DumpSection& section : DumpSections())
    if (section.key == key) {
      StateDump::Json dump{{"frame", hr::Time::frameCount()}};
      dump[std::string(section.key)] = section.write(*Session());
      return Answer(dump.dump());
    }
  return "";
}

// Where a UI object's centre is on the canvas, "x,y" in CSS pixels from its top left; "" when
// there is no such object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_qa_centre(const char* name) {
  if (!Session() || !name) return "";
  const hr::SceneObject* object = Session()->Find(name);
  if (!object) return "";
  const hr::WebWindow* window = Session()->engine().Get<hr::WebWindow>();
  if (!window || window->canvasPixels().x <= 0) return "";
  const glm::vec2 scale = glm::vec2(window->canvasPoints()) / glm::vec2(window->canvasPixels());
  const glm::vec2 points = hr::UiSystem::ScreenCenter(*object) * scale;
  return Answer(fmt::format("{},{}", points.x, points.y));
}

// The name of the level's button for a movement ("Crawl"), or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_qa_button(const char* mode) {
  if (!Session() || !mode) return "";
  const std::optional<WalkType> walk = WalkTypeFromName(mode);
  if (!walk) return "";
  const hr::Button* button = Session()->level().ButtonFor(*walk);
  return button ? Answer(button->sceneObject().name()) : "";
}

namespace {

// An object's rectangle on the canvas in CSS pixels: [x, y, width, height], x and y its top left.
nlohmann::json RectOf(const hr::SceneObject& object, glm::vec2 scale) {
  const hr::Rect rect = hr::Canvas::CanvasToScreen(hr::UiRect::CanvasRectOf(object));
  return {rect.x * scale.x, rect.y * scale.y, rect.width * scale.x, rect.height * scale.y};
}

// CSS pixels per screen pixel; none before the canvas has a size.
std::optional<glm::vec2> PageScale() {
  const hr::WebWindow* window = Session() ? Session()->engine().Get<hr::WebWindow>() : nullptr;
  if (!window || window->canvasPixels().x <= 0) return std::nullopt;
  return glm::vec2(window->canvasPoints()) / glm::vec2(window->canvasPixels());
}

}  // namespace

// A UI object's rectangle (see RectOf) as JSON, or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_qa_rect(const char* name) {
  const std::optional<glm::vec2> scale = PageScale();
  const hr::SceneObject* object = scale && name ? Session()->Find(name) : nullptr;
  return object ? Answer(RectOf(*object, *scale).dump()) : "";
}

// Every button a tap would reach now, as JSON: {"name": its rectangle (see RectOf)}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_qa_buttons() {
  const std::optional<glm::vec2> scale = PageScale();
  if (!scale) return "";
  nlohmann::json buttons = nlohmann::json::object();
  for (const hr::SceneObject* object : Session()->engine().Objects()) {
    const hr::Button* button = object->Get<hr::Button>();
    if (!button || !button->isEnabledAndShown() || !hr::UiSystem::WouldTakeClick(*button)) continue;
    buttons[object->name()] = RectOf(*object, *scale);
  }
  return Answer(buttons.dump());
}

// 1 while the game's sound is held (a hidden page, a phone held sideways), else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int hr_qa_silent() {
  return hr::AudioBackend::suspended() ? 1 : 0;
}
