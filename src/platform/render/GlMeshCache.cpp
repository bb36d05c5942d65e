// SPDX-License-Identifier: MIT
#include "platform/render/GlMeshCache.h"

#include <SDL.h>

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/render/GlApi.h"
#include "platform/render/ShapeMesh.h"

namespace hr {
namespace {

// Turns lists of triangle corners into indexed vertex arrays and keeps them by shape and size. Get
// uploads a mesh the first time its key is asked for and returns a reference into the map; Trim,
// run between frames, empties out the made-to-size meshes when their count passes the limit. A
// zero vertex array marks an entry that is not uploaded yet.
void Delete(GlMeshCache::Mesh& mesh) {
  if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
  if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
  if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
  mesh = {};
}

GlMeshCache::Mesh Upload(const std::vector<ShapeVertex>& triangles) {
  // Corners that are the same in every attribute become one vertex.
  std::vector<ShapeVertex> vertices;
  // Two triangles forming a flat square have six corners but become four vertices and six indices.
  // Corners at one position with different normals stay apart, which keeps hard edges hard.
  std::vector<std::uint16_t> indices;
  std::map<std::array<float, 8>, std::uint16_t> seen;
  for (const ShapeVertex& v : triangles) {
    const std::array<float, 8> key{v.position.x, v.position.y, v.position.z, v.normal.x,
                                   v.normal.y,   v.normal.z,   v.uv.x,       v.uv.y};
    // The size before the push is the index the new vertex will get; a corner seen before yields
    // its earlier index.
    const auto [at, fresh] = seen.try_emplace(key, static_cast<std::uint16_t>(vertices.size()));
    if (fresh) vertices.push_back(v);
    indices.push_back(at->second);
  }
  assert(vertices.size() <= 0xFFFF && "a shape's mesh fits 16-bit indices");
  GlMeshCache::Mesh mesh;
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glGenBuffers(1, &mesh.ibo);
  glBindVertexArray(mesh.vao);
  // The vertex array records the index buffer bound while it is bound itself, so this must follow
  // glBindVertexArray.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
               GL_STATIC_DRAW);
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
  mesh.count = static_cast<int>(indices.size());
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
  // Shapes not made to size share one mesh, scaled by the caller, so every size maps to the same
  // key.
  if (!madeToSize) size = glm::vec3(0.0f);
  Mesh& mesh = meshes_[{static_cast<int>(shape), size.x, size.y, size.z}];
  if (!mesh.vao) {
    mesh = Upload(ShapeMesh::For(shape, size));
    if (madeToSize) ++madeToSize_;
  }
  return mesh;
}

void GlMeshCache::Trim() {
  // The 65th made-to-size mesh makes all of them go at once; those still in use are uploaded again
  // by Get.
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
