// SPDX-License-Identifier: MIT
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace hr {

// Clamped on every read because the range is public: a stored 0.8 reads 0.5 while maxValue is 0.5,
// and 0.8 again once it returns to 1.
float Slider::value() const {
  return Clamped(value_);
}

void Slider::setValue(float value) {
  if (std::isnan(value)) return;
  // Both readings are clamped, so pushing past an end the value already sits at emits nothing.
  const float before = this->value();
  SetValueWithoutNotify(value);
  const float after = this->value();
  if (after != before) valueChanged.Emit(after);
}

void Slider::SetValueWithoutNotify(float value) {
  if (std::isnan(value)) return;
  value_ = Clamped(value);
}

float Slider::normalizedValue() const {
  const float span = maxValue - minValue;
  if (span == 0.0f) return 0.0f;
  // A reversed range works too: from 10 to 0, 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((value() - minValue) / span, 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float normalized) {
  if (std::isnan(normalized)) return;
  setValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

float Slider::Clamped(float value) const {
  // A range set the wrong way round still has two ends; std::clamp would be undefined.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  return std::clamp(value, lo, hi);
}

}  // namespace hr
