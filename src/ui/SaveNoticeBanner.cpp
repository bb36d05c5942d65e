// SPDX-License-Identifier: MIT
#include "ui/SaveNoticeBanner.h"

#include "platform/storage/Preferences.h"

// Copies the present save notice into the label and shows the panel only while that text is not
// empty, then does the same at each change until destruction disconnects the handler.
void SaveNoticeBanner::OnCreate() {
  Show(hr::Preferences::SaveNotice());
  listening_ = hr::Preferences::SaveNoticeChanged().Connect(
      [this](const std::string& notice) { Show(notice); });
}

void SaveNoticeBanner::OnDestroyed() {
  listening_.Disconnect();
}

void SaveNoticeBanner::VisitRefs(const hr::RefVisitor& visit) {
  visit(panel);
  visit(label);
}

void SaveNoticeBanner::Show(const std::string& notice) {
  if (hr::Text* text = label.get()) text->text = notice;
  if (hr::SceneObject* shown = panel.get()) shown->SetActive(!notice.empty());
}
