// SPDX-License-Identifier: MIT
#include "platform/render/GlMeshCache.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

#include "platform/render/ShapeMesh.h"

namespace hr {
namespace {

void Delete(GlMeshCache::Mesh& mesh) {
  if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
  if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
  mesh = {};
}

GlMeshCache::Mesh Upload(const std::vector<ShapeVertex>& vertices) {
  GlMeshCache::Mesh mesh;
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ShapeVertex)),
               vertices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(ShapeVertex));
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ShapeVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ShapeVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ShapeVertex, uv)));
  glBindVertexArray(0);
  mesh.count = static_cast<int>(vertices.size());
  return mesh;
}

}  // namespace

GlMeshCache::GlMeshCache() : context_(SDL_GL_GetCurrentContext()) {}

GlMeshCache::~GlMeshCache() {
  // Once the context is gone, so is everything made in it; other GL calls would go astray.
  if (!context_ || SDL_GL_GetCurrentContext() != context_) return;
  for (auto& [key, mesh] : meshes_) Delete(mesh);
}

const GlMeshCache::Mesh& GlMeshCache::Get(MeshShape shape, glm::vec3 size) {
  const bool madeToSize = ShapeMesh::MadeToSize(shape);
  if (!madeToSize) size = glm::vec3(0.0f);
  Mesh& mesh = meshes_[{static_cast<int>(shape), size.x, size.y, size.z}];
  if (!mesh.vao) {
    mesh = Upload(ShapeMesh::For(shape, size));
    if (madeToSize) ++madeToSize_;
  }
  return mesh;
}

void GlMeshCache::Trim() {
  if (madeToSize_ <= kMostSizes) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (ShapeMesh::MadeToSize(static_cast<MeshShape>(std::get<0>(it->first)))) {
      Delete(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  madeToSize_ = 0;
}

}  // namespace hr
