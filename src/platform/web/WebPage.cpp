// SPDX-License-Identifier: MIT
#include "platform/web/WebPage.h"

#include <emscripten.h>

namespace hr {
namespace {

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, hr_web_page_ready, (), {
  if (Module.hushrunPage) Module.hushrunPage.ready();
});

// UTF8ToString copies the bytes into a JavaScript string, so the caller's buffer need only last
// for the call.
EM_JS(void, hr_web_page_fail, (const char* message), {
  if (Module.hushrunPage) Module.hushrunPage.fail(UTF8ToString(message));
});

EM_JS(void, hr_web_page_notice, (const char* text), {
  if (Module.hushrunPage) Module.hushrunPage.notice(UTF8ToString(text));
});

// Without hushrunPhone the count reads 0 each time, so comparing two readings shows no change.
EM_JS(int, hr_web_page_layout_changes, (), {
  return Module.hushrunPhone ? Module.hushrunPhone.changes : 0;
});

// The && binds before the ?:, so a missing hushrunPhone gives 0 and turned() is not called on it.
EM_JS(int, hr_web_page_turned, (), {
  return Module.hushrunPhone && Module.hushrunPhone.turned() ? 1 : 0;
});

// CSS pixels, as the page's style sheet resolves env(safe-area-inset-top).
EM_JS(double, hr_web_page_top_inset, (), {
  return Module.hushrunPhone ? Module.hushrunPhone.topInset() : 0;
});

// Writes to the console directly, so unlike fail and notice the message still comes out when
// hushrunPage is absent.
EM_JS(void, hr_web_page_tell, (const char* message), {
  console.warn("hushrun: " + UTF8ToString(message));
});
// clang-format on

}  // namespace

void WebPage::Ready() {
  hr_web_page_ready();
}

void WebPage::Fail(const std::string& message) {
  hr_web_page_fail(message.c_str());
}

void WebPage::Tell(const std::string& message) {
  hr_web_page_tell(message.c_str());
}

void WebPage::Notice(const std::string& text) {
  hr_web_page_notice(text.c_str());
}

// Without hushrunPhone this gives an upright page with inset 0, for which NotchAnswer returns
// kNoNotch.
PageLayout WebPage::Layout() {
  return PageLayout{.turned = hr_web_page_turned() == 1,
                    .topInset = static_cast<float>(hr_web_page_top_inset())};
}

int WebPage::layoutChanges() {
  return hr_web_page_layout_changes();
}

}  // namespace hr
