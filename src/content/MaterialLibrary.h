// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/render/Material.h"

// The materials the section templates draw with. "ground" and "wall" are shared with the level
// controller (its `backGround` and `wall`), whose colour theme repaints them at every reset;
// any other name is a plain material made once, on first use, with the colour that use gives.
class MaterialLibrary final {
 public:
  static constexpr std::string_view kGround = "ground";
  static constexpr std::string_view kWall = "wall";
  // Until the first theme runs, and for a named material whose entry gives no colour.
  static constexpr hr::Color kDefaultColor{0.6f, 0.6f, 0.6f, 1.0f};

  MaterialLibrary();

  const std::shared_ptr<hr::Material>& ground() const { return ground_; }
  const std::shared_ptr<hr::Material>& wall() const { return wall_; }

  // The material of that name. A name seen for the first time makes it with `color`; a later
  // colour for a known name does not repaint it (the first entry decides).
  std::shared_ptr<hr::Material> Get(std::string_view name, std::optional<hr::Color> color = {});
  // nullptr for a name never asked for.
  std::shared_ptr<hr::Material> Find(std::string_view name) const;
  // The names first asked for without a colour, other than the shared ones: nothing defines
  // them, so they draw in kDefaultColor (a misspelt name, most likely). Sorted.
  std::vector<std::string> Undefined() const;
  const std::map<std::string, std::shared_ptr<hr::Material>, std::less<>>& all() const {
    return materials_;
  }

 private:
  std::shared_ptr<hr::Material> ground_;
  std::shared_ptr<hr::Material> wall_;
  std::map<std::string, std::shared_ptr<hr::Material>, std::less<>> materials_;
  std::set<std::string, std::less<>> undefined_;
};
