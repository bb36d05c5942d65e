// SPDX-License-Identifier: MIT
#include "ui/SaveKeepingNote.h"

// Shows the line according to the storage's present answer, then follows its changes until
// destruction disconnects the handler, which captures this object.
void SaveKeepingNote::OnCreate() {
  Show(hr::SaveSync::keeping());
  listening_ =
      hr::SaveSync::keepingChanged().Connect([this](hr::SaveKeeping keeping) { Show(keeping); });
}

void SaveKeepingNote::OnDestroyed() {
  listening_.Disconnect();
}

void SaveKeepingNote::VisitRefs(const hr::RefVisitor& visit) {
  visit(line);
}

void SaveKeepingNote::Show(hr::SaveKeeping keeping) {
  if (hr::SceneObject* shown = line.get())
    shown->SetActive(keeping == hr::SaveKeeping::MayBeCleared);
}
