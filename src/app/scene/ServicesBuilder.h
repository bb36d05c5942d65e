// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace hr {
class SceneObject;
}

namespace app {

// The device services, each on a root object of its own that survives scene changes: the ads
// controller (made first of everything in the scene, as it switches the log off and fixes the
// frame rate before anything else wakes), the rewarded-ad router, the haptics controller and
// the notch fetcher.
class ServicesBuilder final {
 public:
  using MakeRoot = std::function<hr::SceneObject&(const char* name)>;

  explicit ServicesBuilder(MakeRoot root) : root_(std::move(root)) {}
  void Build();

 private:
  MakeRoot root_;
};

}  // namespace app
