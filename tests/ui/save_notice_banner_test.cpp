// SPDX-License-Identifier: MIT
#include "ui/SaveNoticeBanner.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/storage/Preferences.h"
#include "support/TroubledPrefsStore.h"

namespace ui_test {
namespace {

// Drives a SaveNoticeBanner from a test preferences store and checks when its panel shows and what
// its label says. The fixture binds the store to the global Preferences and builds an inactive
// root that holds the banner, with the panel beneath it, leaving the waking to each test. A test
// then reports trouble through the store, or ends it with an empty message, and reads the panel's
// active flag and the label's text. Trouble may come before or after the waking, and the banner
// has to show it either way.
class SaveNoticeBannerTest : public ::testing::Test {
 protected:
  SaveNoticeBannerTest() {
    previous_ = hr::Preferences::Bind(store);
    // Built inactive and woken once wired, as the scene builders do.
    hr::SceneObject& root = engine.CreateSceneObject("SaveNotice");
    root.SetActive(false);
    hr::SceneObject& panel = engine.CreateSceneObject("SaveNoticePanel", &root.transform());
    banner = &root.Add<SaveNoticeBanner>();
    banner->panel = hr::Ref<hr::SceneObject>(panel);
    banner->label = hr::Ref<hr::Text>(panel.Add<hr::Text>());
  }
  void Wake() { banner->sceneObject().SetActive(true); }
  // The body runs before the members are destroyed, so the earlier store is bound again while the
  // engine still exists. The engine is declared after the store and is therefore destroyed before
  // the fixture lets go of it.
  ~SaveNoticeBannerTest() override { hr::Preferences::Bind(previous_); }

  bool Shown() const { return banner->panel->activeFlag(); }
  const std::string& Text() const { return banner->label->text; }

  std::shared_ptr<hr::test::TroubledPrefsStore> store =
      std::make_shared<hr::test::TroubledPrefsStore>();
  hr::Engine engine;
  SaveNoticeBanner* banner = nullptr;

 private:
  std::shared_ptr<hr::PrefsStore> previous_;
};

TEST_F(SaveNoticeBannerTest, StaysFromTheFailedWriteUntilOneSucceeds) {
  Wake();
  EXPECT_FALSE(Shown());
  store->ReportSaveProblem("the disk is full (/saves/hushrun.db)");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Text(), "Progress can't be saved: the disk is full (/saves/hushrun.db)");
  engine.RunFrames(600, 1.0f / 60.0f);
  EXPECT_TRUE(Shown()) << "no time-out: it stays while writes fail";
  store->ReportSaveProblem("");
  EXPECT_FALSE(Shown());
}

TEST_F(SaveNoticeBannerTest, ATroubleThatCameFirstIsShownWhenTheBannerWakes) {
  store->ReportSaveProblem("the save folder /saves cannot be written");
  Wake();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Text(), "Progress can't be saved: the save folder /saves cannot be written");
  engine.DestroyNow(banner->sceneObject());
  store->ReportSaveProblem("");  // heard by nobody: the banner is gone
}

}  // namespace
}  // namespace ui_test
