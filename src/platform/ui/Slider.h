// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/UiSignal.h"

namespace hr {

// A value within [minValue, maxValue]. The range may be changed at any time; the value reads
// clamped to the current range.
class Slider final : public Behaviour<Slider> {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  UiSignal<float> valueChanged;

  float value() const;
  // Clamped to the range; tells listeners only when the value changed. NaN is refused.
  void setValue(float value);
  // For restoring a saved setting: the same, but nobody is told.
  void SetValueWithoutNotify(float value);
  // Where the value sits in the range, 0..1; 0 for an empty range.
  float normalizedValue() const;
  void setNormalizedValue(float normalized);

 private:
  float Clamped(float value) const;

  float value_ = 0.0f;
};

}  // namespace hr
