// SPDX-License-Identifier: MIT
#include "ui/SaveKeepingNote.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/storage/SaveSync.h"

namespace ui_test {
namespace {

class SaveKeepingNoteTest : public ::testing::Test {
 protected:
  SaveKeepingNoteTest() {
    // The line lies in a window that sleeps while the note, on an object awake from the
    // start, listens.
    hr::SceneObject& canvas = engine.CreateSceneObject("Canvas");
    // Inactive while the note is added, so that the note wakes with its line already set.
    canvas.SetActive(false);
    window = &engine.CreateSceneObject("Window", &canvas.transform());
    line = &engine.CreateSceneObject("saveKeepingLine", &window->transform());
    note = &canvas.Add<SaveKeepingNote>();
    note->line = hr::Ref<hr::SceneObject>(*line);
    canvas.SetActive(true);
    // Puts the window to sleep after the canvas is awake. activeFlag is the line's own switch, so
    // it can read true while the window around it sleeps.
    window->SetActive(false);
  }

  hr::Engine engine;
  hr::SceneObject* window = nullptr;
  hr::SceneObject* line = nullptr;
  SaveKeepingNote* note = nullptr;
};

TEST_F(SaveKeepingNoteTest, ShownExactlyWhileTheSaveMayBeCleared) {
  // No answer has been emitted yet, so the note has hidden the line on its own at the start.
  EXPECT_FALSE(line->activeFlag()) << "the desktop keeps the save";
  const struct {
    hr::SaveKeeping answer;
    // The answers go to the same note in turn, so the order matters: the line is hidden again once
    // by Kept and once by Asking.
    bool shown;
  } answers[] = {{hr::SaveKeeping::Asking, false},
                 {hr::SaveKeeping::MayBeCleared, true},
                 {hr::SaveKeeping::Kept, false},
                 {hr::SaveKeeping::MayBeCleared, true},
                 {hr::SaveKeeping::Asking, false}};
  for (const auto& [answer, shown] : answers) {
    hr::SaveSync::keepingChanged().Emit(answer);
    EXPECT_EQ(line->activeFlag(), shown) << static_cast<int>(answer);
  }
}

TEST_F(SaveKeepingNoteTest, ALineGoneWithItsWindowAndANoteDestroyedHearNothing) {
  // The line is a child of the window and goes with it, while the note on the canvas goes on
  // listening.
  engine.DestroyNow(*window);
  hr::SaveSync::keepingChanged().Emit(hr::SaveKeeping::MayBeCleared);  // an empty handle
  engine.DestroyNow(note->sceneObject());
  hr::SaveSync::keepingChanged().Emit(hr::SaveKeeping::MayBeCleared);  // heard by nobody
  // Shows that the note took its connection with it, leaving the shared signal without listeners.
  EXPECT_TRUE(hr::SaveSync::keepingChanged().empty());
}

}  // namespace
}  // namespace ui_test
