// SPDX-License-Identifier: MIT
#include "platform/sdk/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Ad.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hr {
namespace {

constexpr Color kBackdropColor{0.0f, 0.0f, 0.0f, 0.94f};
constexpr Color kCardColor{0.13f, 0.15f, 0.2f, 1.0f};
constexpr Color kCloseColor{0.2f, 0.75f, 0.35f, 1.0f};
constexpr Color kSkipColor{1.0f, 1.0f, 1.0f, 0.25f};
constexpr glm::vec2 kCardSize{920.0f, 1280.0f};  // reference units
constexpr int kTitleFontSize = 80;
constexpr int kCountdownFontSize = 200;
constexpr int kNoteFontSize = 44;
constexpr int kButtonFontSize = 60;

struct Place {
  glm::vec2 anchor{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 size{100.0f};
  glm::vec2 position{0.0f};
};

GameObject& Element(Engine& engine, const std::string& name, GameObject& parent,
                    const Place& place) {
  GameObject& object = engine.CreateGameObject(name, &parent.transform());
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = place.anchor;
  rect.pivot = place.pivot;
  rect.sizeDelta = place.size;
  rect.anchoredPosition = place.position;
  return object;
}

Text& Label(GameObject& object, std::string text, int fontSize) {
  Text& label = object.AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  return label;
}

Button& CardButton(Engine& engine, const std::string& name, GameObject& card, const Place& place,
                   Color color, std::string caption) {
  GameObject& object = Element(engine, name, card, place);
  object.AddComponent<Image>().color = color;
  Button& button = object.AddComponent<Button>();
  GameObject& text = Element(engine, name + "Label", object, {.size = place.size});
  Label(text, std::move(caption), kButtonFontSize);
  return button;
}

std::string NoteFor(const Ad& ad) {
  return ad.format() == AdFormat::Rewarded ? "Watch to the end for your reward"
                                           : "Your game continues after this";
}

}  // namespace

AdOverlay& AdOverlay::Open(Engine& engine, Options options) {
  GameObject& root = engine.CreateGameObject("AdOverlay");
  root.SetActive(false);  // wired first, woken last
  engine.DontDestroyOnLoad(root);
  root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
  GameObject& backdrop = engine.CreateGameObject("AdBackdrop", &root.transform());
  backdrop.AddComponent<RectTransform>().Stretch();
  backdrop.AddComponent<Image>().color = kBackdropColor;

  GameObject& card = Element(engine, "AdCard", backdrop, {.size = kCardSize});
  card.AddComponent<Image>().color = kCardColor;
  GameObject& title =
      Element(engine, "AdTitle", card, {{0.5f, 1.0f}, {0.5f, 1.0f}, {800, 140}, {0, -180}});
  Label(title, "Advertisement", kTitleFontSize);
  GameObject& countdown = Element(engine, "AdCountdown", card, {.size = {600, 300}});
  GameObject& note = Element(engine, "AdNote", card, {.size = {860, 100}, .position = {0, -230}});
  Label(note, NoteFor(*options.ad), kNoteFontSize);

  AdOverlay& overlay = root.AddComponent<AdOverlay>();
  overlay.options_ = std::move(options);
  overlay.countdown_ = Label(countdown, "", kCountdownFontSize);
  overlay.skipButton_ = CardButton(engine, "AdSkip", card, {{1, 1}, {1, 1}, {220, 110}, {-30, -30}},
                                   kSkipColor, "Skip");
  overlay.closeButton_ = CardButton(
      engine, "AdClose", card, {{0.5f, 0}, {0.5f, 0}, {560, 160}, {0, 80}}, kCloseColor, "Close");
  overlay.closeButton_->gameObject().SetActive(false);
  overlay.skipButton_->onClick.AddListener(overlay, [&overlay] { overlay.Close(); });
  overlay.closeButton_->onClick.AddListener(overlay, [&overlay] { overlay.Close(); });
  overlay.countdown_->text = std::to_string(static_cast<int>(std::ceil(overlay.remaining())));
  root.SetActive(true);
  return overlay;
}

float AdOverlay::remaining() const {
  return std::max(0.0f, options_.seconds - elapsed_);
}

void AdOverlay::Update() {
  if (closed_) return;
  if (Input::GetKeyDown(KeyCode::Background)) inBackground_ = true;
  if (Input::GetKeyDown(KeyCode::Foreground)) inBackground_ = false;
  if (inBackground_) return;
  elapsed_ += Time::unscaledDeltaTime();
  if (!countdownDone_ && elapsed_ >= options_.seconds) FinishCountdown();
  if (Text* text = countdown_.get())
    text->text = countdownDone_ ? "" : std::to_string(static_cast<int>(std::ceil(remaining())));
  ViewerActs();
}

void AdOverlay::FinishCountdown() {
  countdownDone_ = true;
  if (Button* skip = skipButton_.get()) skip->gameObject().SetActive(false);
  if (Button* close = closeButton_.get()) close->gameObject().SetActive(true);
  if (options_.ad->format() == AdFormat::Rewarded)
    if (GameObject* note = gameObject().FindChild("AdNote"))
      if (Text* text = note->GetComponent<Text>()) text->text = "Reward earned";
  if (AdNetwork* network = AdNetwork::Find()) network->OnCountdownDone(options_.ad);
}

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
  closed_ = true;
  if (AdNetwork* network = AdNetwork::Find()) network->OnOverlayClosed(options_.ad, countdownDone_);
  engine().Destroy(gameObject());
}

void AdOverlay::OnDestroy() {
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
