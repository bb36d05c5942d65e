// SPDX-License-Identifier: MIT
#include "ui/TextAddOne.h"

// Creation registers the object, finds its text and outline, and hides it. Reset shows it with new
// words and starts the swelling tween, whose end starts the shrinking one, whose end hides it
// again.
void TextAddOne::OnCreate() {
  Instance = hr::Ref<TextAddOne>(*this);
  text = hr::Ref<hr::Text>(sceneObject().Get<hr::Text>());
  outline = hr::Ref<hr::Outline>(sceneObject().Get<hr::Outline>());
  sceneObject().SetActive(false);
}

void TextAddOne::VisitRefs(const hr::RefVisitor& visit) {
  visit(target);
  visit(text);
  visit(outline);
}

void TextAddOne::Reset(const std::string& str, hr::Color color) {
  t.Kill(false);
  // A pop cut short while swollen has to start again from normal size.
  transform().setLocalScale(glm::vec3(1.0f));
  if (hr::Outline* o = outline.get()) o->effectColor = color;
  if (hr::Text* label = text.get()) label->text = str;
  sceneObject().SetActive(true);
  // The callback holds a Ref and asks it again at the end, since the object may be gone by then.
  const hr::Ref<TextAddOne> self(*this);
  t = hr::Tweens::Instance()
          .ScaleTo(sceneObject(), glm::vec3(kPopScale), kPopHalfSeconds)
          .OnComplete([self] {
            if (TextAddOne* pop = self.get()) pop->ShrinkBack();
          });
}

void TextAddOne::ShrinkBack() {
  const hr::Ref<TextAddOne> self(*this);
  t = hr::Tweens::Instance()
          .ScaleTo(sceneObject(), glm::vec3(1.0f), kPopHalfSeconds)
          .OnComplete([self] {
            TextAddOne* pop = self.get();
            if (!pop) return;
            pop->t = {};
            pop->sceneObject().SetActive(false);
          });
}
