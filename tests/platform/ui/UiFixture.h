// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace hr::test {

struct Layout {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};
  glm::vec2 anchoredPosition{0.0f};
};

// A component that is told about clicks, writing into a shared log.
class ClickProbe final : public Behaviour<ClickProbe> {
 public:
  std::vector<std::string>* log = nullptr;
  std::string label;
  void OnPointerClick() override {
    if (log) log->push_back(label);
  }
};

// A canvas on a half-size screen, so that every click goes through the canvas scaling.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    Screen::SetSize(540, 960);
    ui = &engine.Install<UiSystem>();
    canvasObject = &engine.CreateSceneObject("Canvas");
    canvas = &canvasObject->Add<Canvas>();
  }

  SceneObject& Element(std::string name, SceneObject& parent, const Layout& layout = {}) {
    SceneObject& object = engine.CreateSceneObject(std::move(name), &parent.transform());
    auto& rect = object.Add<UiRect>();
    rect.anchorMin = layout.anchorMin;
    rect.anchorMax = layout.anchorMax;
    rect.pivot = layout.pivot;
    rect.sizeDelta = layout.sizeDelta;
    rect.anchoredPosition = layout.anchoredPosition;
    return object;
  }
  SceneObject& Element(std::string name, const Layout& layout = {}) {
    return Element(std::move(name), *canvasObject, layout);
  }
  // An image with a button that logs its name when it fires.
  SceneObject& LoggingButton(std::string name, SceneObject& parent, const Layout& layout = {}) {
    SceneObject& object = Element(name, parent, layout);
    object.Add<Image>();
    object.Add<Button>().clicked.Connect([this, name] { log.push_back(name); });
    return object;
  }
  SceneObject& LoggingButton(std::string name, const Layout& layout = {}) {
    return LoggingButton(std::move(name), *canvasObject, layout);
  }
  void ClickOn(const SceneObject& object) { ClickAt(UiSystem::ScreenCenter(object)); }
  void ClickAt(glm::vec2 screen) {
    Input::QueueClick(screen);
    engine.Tick();
  }

  std::vector<std::string> log;  // outlives the engine and the listeners that write to it
  Engine engine;
  UiSystem* ui = nullptr;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace hr::test
