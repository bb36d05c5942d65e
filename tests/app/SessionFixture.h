// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/scene/GameScene.h"
#include "platform/engine/Debug.h"
#include "platform/render/Screen.h"
#include "support/AppTestSupport.h"

namespace app_test {

// A headless session on the fixture resources, with no save file unless a test asks for one.
class SessionTest : public ::testing::Test {
 protected:
  SessionTest() { hr::Debug::SetConsoleEnabled(false); }
  ~SessionTest() override {
    // Destroyed here by hand: as a member it would otherwise outlive this body, and so still exist
    // during the screen reset.
    session.reset();
    hr::Screen::Reset();
  }

  // A test can take these, change a field and pass the result to Start().
  static app::GameOptions Options() {
    app::GameOptions options;
    options.headless = true;
    options.memoryPrefs = true;
    options.resourcesRoot = FixtureResources();
    return options;
  }
  app::GameSession& Start(const app::GameOptions& options = Options()) {
    // The new session is created while any earlier one still exists; the earlier one goes at the
    // assignment below.
    app::GameSession::Created created = app::GameSession::Create(options);
    EXPECT_TRUE(created.session) << created.error;
    session = std::move(created.session);
    return *session;
  }
  // The reference is to an object of the current session, so it must not be used after another
  // Start().
  hr::SceneObject& Named(const std::string& name) const {
    hr::SceneObject* object = session->Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }

  std::unique_ptr<app::GameSession> session;
};

}  // namespace app_test
