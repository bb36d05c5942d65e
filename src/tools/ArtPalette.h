// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Color.h"

// The colours of the generated UI art: one flat look for every screen.
class ArtPalette final {
 public:
  ArtPalette() = delete;

  static constexpr hr::Color kInk{0.13f, 0.15f, 0.21f, 1.0f};
  static constexpr hr::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr hr::Color kShadow{0.0f, 0.0f, 0.0f, 0.25f};
  static constexpr hr::Color kHighlight{1.0f, 1.0f, 1.0f, 0.3f};

  // A switch that is on, and one that is off.
  static constexpr hr::Color kOn{0.17f, 0.72f, 0.63f, 1.0f};
  static constexpr hr::Color kOnLip{0.10f, 0.50f, 0.45f, 1.0f};
  static constexpr hr::Color kOff{0.60f, 0.64f, 0.71f, 1.0f};
  static constexpr hr::Color kOffLip{0.42f, 0.46f, 0.53f, 1.0f};

  // Tabs: the selected one warm, the others slate.
  static constexpr hr::Color kWarmTop{1.0f, 0.77f, 0.29f, 1.0f};
  static constexpr hr::Color kWarmBottom{1.0f, 0.56f, 0.16f, 1.0f};
  static constexpr hr::Color kWarmLip{0.80f, 0.39f, 0.10f, 1.0f};
  static constexpr hr::Color kSlateTop{0.57f, 0.64f, 0.76f, 1.0f};
  static constexpr hr::Color kSlateBottom{0.46f, 0.53f, 0.66f, 1.0f};
  static constexpr hr::Color kSlateLip{0.33f, 0.38f, 0.50f, 1.0f};

  // Panels: light for what is owned, dark for what is locked or still closed.
  static constexpr hr::Color kPanelTop{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr hr::Color kPanelBottom{0.89f, 0.93f, 0.99f, 1.0f};
  static constexpr hr::Color kPanelEdge{0.62f, 0.72f, 0.86f, 1.0f};
  static constexpr hr::Color kChosenTop{0.91f, 1.0f, 0.97f, 1.0f};
  static constexpr hr::Color kChosenBottom{0.77f, 0.94f, 0.89f, 1.0f};
  static constexpr hr::Color kNavyTop{0.30f, 0.35f, 0.49f, 1.0f};
  static constexpr hr::Color kNavyBottom{0.21f, 0.25f, 0.36f, 1.0f};
  static constexpr hr::Color kNavyEdge{0.14f, 0.17f, 0.26f, 1.0f};
  static constexpr hr::Color kLockMetal{0.72f, 0.76f, 0.83f, 1.0f};

  // Gold for keys, coins and chest fittings; wood for the chest.
  static constexpr hr::Color kGold{1.0f, 0.80f, 0.22f, 1.0f};
  static constexpr hr::Color kGoldLight{1.0f, 0.93f, 0.60f, 1.0f};
  static constexpr hr::Color kGoldDark{0.80f, 0.52f, 0.09f, 1.0f};
  static constexpr hr::Color kGoldEdge{0.55f, 0.33f, 0.05f, 1.0f};
  static constexpr hr::Color kGreyKey{0.73f, 0.76f, 0.81f, 1.0f};
  static constexpr hr::Color kGreyKeyEdge{0.44f, 0.47f, 0.54f, 1.0f};
  static constexpr hr::Color kWoodLight{0.80f, 0.53f, 0.30f, 1.0f};
  static constexpr hr::Color kWood{0.65f, 0.40f, 0.21f, 1.0f};
  static constexpr hr::Color kWoodDark{0.45f, 0.26f, 0.13f, 1.0f};
  static constexpr hr::Color kWoodEdge{0.28f, 0.15f, 0.07f, 1.0f};
  static constexpr hr::Color kGemLight{0.75f, 0.97f, 1.0f, 1.0f};
  static constexpr hr::Color kGem{0.30f, 0.80f, 0.95f, 1.0f};

  static constexpr hr::Color kSkinTone{1.0f, 0.84f, 0.70f, 1.0f};
};
