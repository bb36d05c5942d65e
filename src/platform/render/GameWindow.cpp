// SPDX-License-Identifier: MIT
#include "platform/render/GameWindow.h"

#include "platform/engine/Engine.h"

namespace hr {
namespace {

// Keeps the last remembered window together with its engine in one shared record, and hands the
// window out only while that engine is the current one.
struct Installation {
  const Engine* engine = nullptr;
  GameWindow* window = nullptr;
};

Installation& Latest() {
  static Installation installation;
  return installation;
}

}  // namespace

GameWindow::~GameWindow() {
  // A later window may have taken the record over; its entry must survive this one.
  if (Latest().window == this) Latest() = {};
}

GameWindow* GameWindow::Installed() {
  const Installation& latest = Latest();
  if (!latest.window || !Engine::HasCurrent() || &Engine::Current() != latest.engine)
    return nullptr;
  return latest.window;
}

GameWindow& GameWindow::Remember(Engine& engine, GameWindow& window) {
  Latest() = {&engine, &window};
  return window;
}

}  // namespace hr
