// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/Color.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"

namespace hr {

// A shader's inputs: named colour properties and a main texture. Shared between renderers
// unless a renderer asks for its own instance (see MeshRenderer::material).
class Material final {
 public:
  explicit Material(std::string name = {}, std::string shader = "Standard");

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& shader() const { return shader_; }

  bool HasColor(const std::string& property) const;
  // The colour of the property, or white when the material has none.
  Color GetColor(const std::string& property) const;
  void SetColor(const std::string& property, Color color);
  // "_Color" is the main colour.
  Color color() const { return GetColor("_Color"); }
  void setColor(Color c) { SetColor("_Color", c); }
  const std::map<std::string, Color>& colors() const { return colors_; }

  const std::shared_ptr<Texture2D>& mainTexture() const { return mainTexture_; }
  void setMainTexture(std::shared_ptr<Texture2D> texture) { mainTexture_ = std::move(texture); }

 private:
  std::string name_;
  std::string shader_;
  std::map<std::string, Color> colors_;
  std::shared_ptr<Texture2D> mainTexture_;  // textures stay shared between instances
};

}  // namespace hr
