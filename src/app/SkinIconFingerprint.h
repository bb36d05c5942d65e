// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

class SaveToPng;

namespace app {

// What a skin icon's picture is made of, each part by its own fingerprint, so that icons.json
// tells which of them changed since the icon was rendered: the skin's texture, the figure's
// model (its shapes, sizes, colours and their meshes), its pose (where each joint stands), the
// camera (where it stands and how it films) and the offscreen renderer.
struct SkinIconFingerprint {
  std::string texture;  // its file and the fingerprint of its bytes; empty: the skin has none
  std::string model;
  std::string pose;
  std::string camera;
  std::string renderer;

  // The icon of skin `id` as the studio films it now, with its texture under `resources`.
  static SkinIconFingerprint Of(const SaveToPng& studio, const std::filesystem::path& resources,
                                int id);
  // How icons.json names the texture skin `id` wears under `resources`; empty when it has none.
  static std::string TextureOf(const std::filesystem::path& resources, int id);

  nlohmann::ordered_json ToJson() const;
  bool operator==(const SkinIconFingerprint&) const = default;
};

}  // namespace app
