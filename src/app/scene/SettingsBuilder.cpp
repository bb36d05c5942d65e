// SPDX-License-Identifier: MIT
#include "app/scene/SettingsBuilder.h"

#include <string>

#include <fmt/format.h>

#include "app/scene/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/GameWindow.h"
#include "platform/storage/SaveSync.h"
#include "platform/ui/Slider.h"
#include "ui/PauseMenu.h"
#include "ui/SaveKeepingNote.h"
#include "ui/SettingWindow.h"

namespace app {

namespace {

// Canvas units of the 1080 x 1920 reference, y up; rows are centres above the panel's bottom.
constexpr glm::vec2 kPanelSize{900.0f, 920.0f};
constexpr float kPanelGap = 60.0f;  // above the banner strip
constexpr float kMusicRow = 680.0f;
constexpr float kEffectsRow = 530.0f;
constexpr float kVolumeLabelRow = 410.0f;
constexpr float kVolumeRow = 310.0f;
constexpr float kCloseRow = 110.0f;
constexpr float kKeepingRow = 215.0f;  // between the volume and the close button
constexpr glm::vec2 kKeepingSize{800.0f, 80.0f};
constexpr int kKeepingFont = 34;  // two lines fit between the rows
constexpr glm::vec2 kSwitchSize{240.0f, UiKit::kFingerHeight};
constexpr glm::vec2 kCloseSize{480.0f, 130.0f};
// In a desktop window the window is the pause menu too, with QUIT beside CLOSE.
constexpr glm::vec2 kPairSize{380.0f, 130.0f};
constexpr float kPairSpread = 0.22f;  // of the panel's width, each side of its centre
constexpr glm::vec2 kBarSize{460.0f, 44.0f};
constexpr float kStepSize = UiKit::kFingerHeight;
constexpr float kStepSpread = 330.0f;  // each side of the centre

constexpr const char* kOnFace = "Textures/NewUI/Button4";
constexpr const char* kOffFace = "Textures/NewUI/Button2";

// Centred at a fraction of the panel's width (and `shift` beside it), at a row's height.
Layout Row(float across, glm::vec2 size, float row, float shift = 0.0f) {
  return {{across, 0.0f}, {across, 0.0f}, {0.5f, 0.5f}, size, {shift, row}};
}

}  // namespace

SettingWindow& SettingsBuilder::Build(hr::SceneObject& canvas,
                                      std::shared_ptr<hr::AudioMixer> mixer) {
  hr::SceneObject& root = kit_.Element("SettingWindow", canvas, kFullScreen);
  SettingWindow& window = root.Add<SettingWindow>();
  window.mixer = std::move(mixer);
  kit_.Backdrop("settingWindowBackdrop", root);
  const Layout panelLayout{{0.5f, 0.0f},
                           {0.5f, 0.0f},
                           {0.5f, 0.0f},
                           kPanelSize,
                           {0.0f, UiKit::BannerStrip() + kPanelGap}};
  hr::SceneObject& panel = kit_.Panel("settingWindowPanel", root, panelLayout, "SETTINGS");
  BuildSwitch(panel, window, true, kMusicRow);
  BuildSwitch(panel, window, false, kEffectsRow);
  BuildVolume(panel, window, kVolumeRow);
  BuildKeepingLine(canvas, panel);
  // A program on the desktop offers to quit; a page (or a headless run) does not.
  const hr::GameWindow* gameWindow = hr::GameWindow::Installed();
  const bool desktop = gameWindow && gameWindow->quittable();
  const Layout closeLayout =
      desktop ? Row(0.5f - kPairSpread, kPairSize, kCloseRow) : Row(0.5f, kCloseSize, kCloseRow);
  hr::Button& close =
      kit_.StyledButton("closeWindowBtn", panel, closeLayout, ButtonStyle::Close, "CLOSE");
  // Escape opens the window from the settings panel's button and closes it from here: a key
  // reaches only the button that a click would, and the window covers the other. Anywhere
  // else the pause menu opens it.
  close.shortcut = hr::KeyCode::Escape;
  PauseMenu& pause = canvas.Add<PauseMenu>();
  pause.window = hr::Ref<SettingWindow>(window);
  close.clicked.Connect(window,
                        [ref = hr::Ref<SettingWindow>(window), menu = hr::Ref<PauseMenu>(pause)] {
                          if (PauseMenu* p = menu.get()) p->NoteClosed();
                          if (SettingWindow* w = ref.get()) w->SetWindowEnabled(false);
                        });
  if (desktop) {
    hr::Button& quit =
        kit_.StyledButton("quitBtn", panel, Row(0.5f + kPairSpread, kPairSize, kCloseRow),
                          ButtonStyle::Secondary, "QUIT");
    quit.clicked.Connect(window, [] {
      if (hr::GameWindow* installed = hr::GameWindow::Installed()) installed->RequestQuit();
    });
  }
  return window;
}

void SettingsBuilder::BuildSwitch(hr::SceneObject& panel, SettingWindow& window, bool music,
                                  float row) {
  const std::string what = music ? "Music" : "Effect";
  hr::Text& label = kit_.Label(what + "Label", panel, Row(0.3f, {420.0f, 110.0f}, row),
                               music ? "MUSIC" : "EFFECTS", UiKit::kLabelFont);
  label.alignment = hr::TextAnchor::MiddleLeft;
  // The switch's face is whichever of its two states the window shows.
  hr::SceneObject& toggle = kit_.Element(what + "Switch", panel, Row(0.75f, kSwitchSize, row));
  hr::Button& button = kit_.MakeButton(toggle);
  hr::SceneObject& on = kit_.Element(what + "On", toggle, kFullScreen);
  kit_.SpriteImage(on, kOnFace, hr::colors::kWhite, true);
  kit_.Label(what + "OnLabel", on, kFullScreen, "ON", UiKit::kLabelFont);
  hr::SceneObject& off = kit_.Element(what + "Off", toggle, kFullScreen);
  kit_.SpriteImage(off, kOffFace, hr::colors::kWhite, true);
  kit_.Label(what + "OffLabel", off, kFullScreen, "OFF", UiKit::kLabelFont);
  if (music) {
    window.MusicOn = hr::Ref<hr::SceneObject>(on);
    window.MusicOff = hr::Ref<hr::SceneObject>(off);
  } else {
    window.EffectOn = hr::Ref<hr::SceneObject>(on);
    window.EffectOff = hr::Ref<hr::SceneObject>(off);
  }
  button.clicked.Connect(window, [ref = hr::Ref<SettingWindow>(window), music] {
    SettingWindow* w = ref.get();
    if (!w) return;
    const hr::SceneObject* shown = (music ? w->MusicOn : w->EffectOn).get();
    const bool isOn = shown && shown->activeFlag();
    if (music) {
      w->SetMusicOn(!isOn);
    } else {
      w->SetEffectOn(!isOn);
    }
  });
}

// Only where the platform may not keep the save (a browser page): everywhere else the window,
// and so its dump, stay as they were.
void SettingsBuilder::BuildKeepingLine(hr::SceneObject& canvas, hr::SceneObject& panel) {
  if (hr::SaveSync::keeping() == hr::SaveKeeping::Kept) return;
  hr::Text& line = kit_.Label("saveKeepingLine", panel, Row(0.5f, kKeepingSize, kKeepingRow),
                              SaveKeepingNote::kText, kKeepingFont, UiKit::kGold);
  line.sceneObject().SetActive(false);
  canvas.Add<SaveKeepingNote>().line = hr::Ref<hr::SceneObject>(line.sceneObject());
}

void SettingsBuilder::BuildVolume(hr::SceneObject& panel, SettingWindow& window, float row) {
  hr::Text& label = kit_.Label("masterLabel", panel, Row(0.5f, {600.0f, 80.0f}, kVolumeLabelRow),
                               "", UiKit::kSmallFont);
  hr::SceneObject& bar = kit_.Element("slider", panel, Row(0.5f, kBarSize, row));
  kit_.Picture(bar, UiKit::kPanelInset, false);
  hr::Slider& slider = bar.Add<hr::Slider>();
  slider.minValue = SettingWindow::kSliderMin;
  slider.maxValue = SettingWindow::kSliderMax;
  hr::Image& fill = kit_.Picture(kit_.Element("sliderFill", bar, kFullScreen), UiKit::kFill, false);
  fill.type = hr::ImageType::Filled;
  fill.fillMethod = hr::FillMethod::Horizontal;
  window.slider = hr::Ref<hr::Slider>(slider);

  // Shown as the default position; restoring another position at creation moves the slider
  // and so redraws both.
  auto show = [bar = hr::Ref<hr::Slider>(slider), image = hr::Ref<hr::Image>(fill),
               text = hr::Ref<hr::Text>(label)] {
    if (!bar) return;
    if (image) image->setFillAmount(bar->normalizedValue());
    if (text) text->text = fmt::format("VOLUME {:.0f}", bar->value());
  };
  slider.SetValueWithoutNotify(SettingWindow::kDefaultMaster);
  show();
  slider.valueChanged.Connect(window, [show, ref = hr::Ref<SettingWindow>(window)](float) {
    show();
    if (SettingWindow* w = ref.get()) w->SetVolume();
  });

  const struct {
    const char* name;
    const char* glyph;
    float step;
  } steps[] = {{"masterDown", "\u2212", -kVolumeStep}, {"masterUp", "+", kVolumeStep}};
  for (const auto& s : steps) {
    hr::Button& button = kit_.StyledButton(
        s.name, panel,
        Row(0.5f, glm::vec2(kStepSize), row, s.step < 0.0f ? -kStepSpread : kStepSpread),
        ButtonStyle::Square, s.glyph, UiKit::kTitleFont);
    button.clicked.Connect(slider, [ref = hr::Ref<hr::Slider>(slider), step = s.step] {
      if (hr::Slider* bar = ref.get()) bar->setValue(bar->value() + step);
    });
  }
}

}  // namespace app
