// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "platform/render/Texture2D.h"

namespace hr {

// A texture as the UI shows it; `path` is the resource path it was loaded from.
struct Sprite final {
  std::shared_ptr<Texture2D> texture;
  std::string path;
};

}  // namespace hr
