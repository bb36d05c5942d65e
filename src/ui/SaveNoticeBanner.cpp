// SPDX-License-Identifier: MIT
#include "ui/SaveNoticeBanner.h"

#include "platform/storage/PlayerPrefs.h"

// Mirrors the save notice of PlayerPrefs. Awake shows the present one first, since a write may
// have failed before this woke, then follows changes until OnDestroy disconnects; an empty notice
// hides the panel.
void SaveNoticeBanner::Awake() {
  Show(hr::PlayerPrefs::SaveNotice());
  listening_ = hr::PlayerPrefs::SaveNoticeChanged().Connect(
      [this](const std::string& notice) { Show(notice); });
}

void SaveNoticeBanner::OnDestroy() {
  listening_.Disconnect();
}

void SaveNoticeBanner::VisitRefs(const hr::RefVisitor& visit) {
  visit(panel);
  visit(label);
}

void SaveNoticeBanner::Show(const std::string& notice) {
  if (hr::Text* text = label.get()) text->text = notice;
  if (hr::GameObject* shown = panel.get()) shown->SetActive(!notice.empty());
}
