// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdk/Ad.h"
#include "platform/sdk/AdSize.h"

namespace hr {

enum class AdPosition { Top, Bottom };

// A strip across the whole width of the canvas at its top or bottom edge, drawn over the game
// and taking the clicks that land on it. Loads like any ad; shows once loaded.
class BannerView final : public Ad {
 public:
  // Height of the strip on the 1080 x 1920 reference canvas: the game keeps this much of the
  // bottom edge free for it.
  static constexpr float kReferenceHeight = 160.0f;

  static std::shared_ptr<BannerView> Make(std::string unitId, AdSize size, AdPosition position) {
    return std::shared_ptr<BannerView>(new BannerView(std::move(unitId), size, position));
  }

  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  // Main thread. Showing a banner that has not loaded does nothing; showing twice shows one.
  void Show();
  void Hide();
  bool visible() const { return static_cast<bool>(strip_); }
  // The strip's object while visible.
  SceneObject* strip() const { return strip_.get(); }

 private:
  friend class AdNetwork;
  BannerView(std::string unitId, AdSize size, AdPosition position)
      : Ad(AdFormat::Banner, std::move(unitId)), size_(size), position_(position) {}

  const AdSize size_;
  const AdPosition position_;
  Ref<SceneObject> strip_;  // main thread only
};

}  // namespace hr
