// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>

#include "content/CutScenePlan.h"

class ContentFields;

// Reads the "cutscene" of a section template. Missing, or the empty array of older templates,
// means none. Refuses, naming the entry: a cut-scene on a piece without exactly one FinalLine
// zone (nothing would start it), an unknown key, a negative delay or delays that fall along a
// list (orders play in list order), an actor without a name or with the name of another, a
// speed that is not above zero.
class CutSceneReader final {
 public:
  static constexpr float kDefaultSpeed = 5.0f;  // world units per second
  static constexpr const char* kDefaultMaterial = "actor";

  CutSceneReader() = delete;

  // `finishLines` is the number of FinalLine zones of the template.
  static std::optional<CutScenePlan> Read(const ContentFields& doc, std::size_t finishLines);
};
