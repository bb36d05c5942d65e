// SPDX-License-Identifier: MIT
#include "platform/sdk/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Ad.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace hr {
namespace {

// Builds and runs a full-screen ad, from the card's layout to the report that it has gone. Open
// assembles the object tree and wires both buttons to Close. OnFrame then advances the clock,
// swaps the skip button for the close button when the countdown ends, and lets a headless viewer
// press those same buttons. However the overlay ends, by a button or by being torn down from
// outside, closed_ lets one report through to the network, with countdownDone_ as its earned flag.
constexpr Color kBackdropColor{0.0f, 0.0f, 0.0f, 0.94f};
constexpr Color kCardColor{0.13f, 0.15f, 0.2f, 1.0f};
constexpr Color kCloseColor{0.2f, 0.75f, 0.35f, 1.0f};
constexpr Color kSkipColor{1.0f, 1.0f, 1.0f, 0.25f};
constexpr glm::vec2 kCardSize{920.0f, 1280.0f};  // reference units
constexpr int kTitleFontSize = 80;
constexpr int kCountdownFontSize = 200;
constexpr int kNoteFontSize = 44;
constexpr int kButtonFontSize = 60;

// Where an element sits in its parent. The defaults centre it, so callers name only what differs.
struct Place {
  glm::vec2 anchor{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 size{100.0f};
  glm::vec2 position{0.0f};
};

// Both anchors get the same point, so the element keeps its given size instead of stretching with
// its parent.
SceneObject& Element(Engine& engine, const std::string& name, SceneObject& parent,
                     const Place& place) {
  SceneObject& object = engine.CreateSceneObject(name, &parent.transform());
  auto& rect = object.Add<UiRect>();
  rect.anchorMin = rect.anchorMax = place.anchor;
  rect.pivot = place.pivot;
  rect.sizeDelta = place.size;
  rect.anchoredPosition = place.position;
  return object;
}

Text& Label(SceneObject& object, std::string text, int fontSize) {
  Text& label = object.Add<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  return label;
}

Button& CardButton(Engine& engine, const std::string& name, SceneObject& card, const Place& place,
                   Color color, std::string caption) {
  SceneObject& object = Element(engine, name, card, place);
  object.Add<Image>().color = color;
  Button& button = object.Add<Button>();
  // The caption is a child as large as the button and centred on it; "AdSkip" gets "AdSkipLabel".
  SceneObject& text = Element(engine, name + "Label", object, {.size = place.size});
  Label(text, std::move(caption), kButtonFontSize);
  return button;
}

std::string NoteFor(const Ad& ad) {
  return ad.format() == AdFormat::Rewarded ? "Watch to the end for your reward"
                                           : "Your game continues after this";
}

}  // namespace

AdOverlay& AdOverlay::Open(Engine& engine, Options options) {
  SceneObject& root = engine.CreateSceneObject("AdOverlay");
  root.SetActive(false);  // wired first, woken last
  engine.KeepAcrossScenes(root);
  root.Add<Canvas>().sortingOrder = kSortingOrder;
  SceneObject& backdrop = engine.CreateSceneObject("AdBackdrop", &root.transform());
  backdrop.Add<UiRect>().Stretch();
  backdrop.Add<Image>().color = kBackdropColor;

  SceneObject& card = Element(engine, "AdCard", backdrop, {.size = kCardSize});
  card.Add<Image>().color = kCardColor;
  SceneObject& title =
      Element(engine, "AdTitle", card, {{0.5f, 1.0f}, {0.5f, 1.0f}, {800, 140}, {0, -180}});
  Label(title, "Advertisement", kTitleFontSize);
  SceneObject& countdown = Element(engine, "AdCountdown", card, {.size = {600, 300}});
  SceneObject& note = Element(engine, "AdNote", card, {.size = {860, 100}, .position = {0, -230}});
  // Reads the ad before options is moved into the overlay below; options.ad must not be null.
  Label(note, NoteFor(*options.ad), kNoteFontSize);

  AdOverlay& overlay = root.Add<AdOverlay>();
  overlay.options_ = std::move(options);
  overlay.countdown_ = Label(countdown, "", kCountdownFontSize);
  // Anchor and pivot are both the card's top right corner, so the offset leaves the button 30
  // units inside it.
  overlay.skipButton_ = CardButton(engine, "AdSkip", card, {{1, 1}, {1, 1}, {220, 110}, {-30, -30}},
                                   kSkipColor, "Skip");
  overlay.closeButton_ = CardButton(
      engine, "AdClose", card, {{0.5f, 0}, {0.5f, 0}, {560, 160}, {0, 80}}, kCloseColor, "Close");
  overlay.closeButton_->sceneObject().SetActive(false);
  overlay.skipButton_->clicked.Connect(overlay, [&overlay] { overlay.Close(); });
  overlay.closeButton_->clicked.Connect(overlay, [&overlay] { overlay.Close(); });
  // Needs options_ in place, since remaining() reads it. Rounded up, 2.1 seconds left reads "3",
  // and "0" does not appear while time remains.
  overlay.countdown_->text = std::to_string(static_cast<int>(std::ceil(overlay.remaining())));
  root.SetActive(true);
  return overlay;
}

// Clamped because a frame can overshoot: 3.2 seconds elapsed of 3.0 leaves 0, not -0.2.
float AdOverlay::remaining() const {
  return std::max(0.0f, options_.seconds - elapsed_);
}

void AdOverlay::OnFrame() {
  if (closed_) return;
  if (Input::GetKeyDown(KeyCode::Background)) inBackground_ = true;
  if (Input::GetKeyDown(KeyCode::Foreground)) inBackground_ = false;
  // Leaves before the clock moves, so time in the background counts neither towards the reward nor
  // towards the headless viewer's presses.
  if (inBackground_) return;
  elapsed_ += Time::rawFrameTime();
  if (!countdownDone_ && elapsed_ >= options_.seconds) FinishCountdown();
  if (Text* text = countdown_.get())
    text->text = countdownDone_ ? "" : std::to_string(static_cast<int>(std::ceil(remaining())));
  // Runs last because it may close the overlay, and so that it sees a countdown that ended in this
  // same frame.
  ViewerActs();
}

// OnFrame calls this once, guarded by countdownDone_. The network hears of the end for both
// formats; only a rewarded video changes its note.
void AdOverlay::FinishCountdown() {
  countdownDone_ = true;
  if (Button* skip = skipButton_.get()) skip->sceneObject().SetActive(false);
  if (Button* close = closeButton_.get()) close->sceneObject().SetActive(true);
  if (options_.ad->format() == AdFormat::Rewarded)
    if (SceneObject* note = sceneObject().FindChild("AdNote"))
      if (Text* text = note->Get<Text>()) text->text = "Reward earned";
  if (AdNetwork* network = AdNetwork::Find()) network->OnCountdownDone(options_.ad);
}

// Presses the real buttons, so a headless run takes the player's path through Close. With a 3
// second countdown, Watch closes at 3.5 and Close skips at 1.0. A countdown shortened to 0.4 moves
// the skip to 0.2, still ahead of its end. Manual does nothing here.
void AdOverlay::ViewerActs() {
  if (options_.viewer == AdOutcome::Watch && countdownDone_ &&
      elapsed_ >= options_.seconds + kViewerReactionSeconds) {
    if (Button* close = closeButton_.get()) close->Press();
  } else if (options_.viewer == AdOutcome::Close && !countdownDone_ &&
             elapsed_ >= std::min(kViewerSkipSeconds, options_.seconds * 0.5f)) {
    if (Button* skip = skipButton_.get()) skip->Press();
  }
}

void AdOverlay::Close() {
  if (closed_) return;
  // Set before the calls below, so that OnDestroyed, which follows from Destroy, finds the closing
  // already reported.
  closed_ = true;
  if (AdNetwork* network = AdNetwork::Find()) network->OnOverlayClosed(options_.ad, countdownDone_);
  engine().Destroy(sceneObject());
}

// Reports an overlay that something other than Close destroyed. It does not call Destroy, as the
// destruction is already under way.
void AdOverlay::OnDestroyed() {
  if (closed_) return;
  closed_ = true;
  if (AdNetwork* network = AdNetwork::Find()) network->OnOverlayClosed(options_.ad, countdownDone_);
}

void AdOverlay::VisitRefs(const RefVisitor& visit) {
  visit(countdown_);
  visit(closeButton_);
  visit(skipButton_);
}

}  // namespace hr
