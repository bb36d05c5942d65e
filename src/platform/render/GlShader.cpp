// SPDX-License-Identifier: MIT
#include "platform/render/GlShader.h"

#include <array>

#include "platform/render/GlApi.h"

namespace hr {
namespace {

// Compiles a vertex and a fragment shader and links them into one program, returning 0 with a
// message in `error` when a step fails. Each failing path deletes the GL objects made so far, so
// the caller is left owning only a program that linked. Driver logs longer than this buffer are
// cut short.
constexpr std::size_t kLogBytes = 1024;

GLuint Compile(GLenum type, const char* source, const char* name, std::string& error) {
  const GLuint shader = glCreateShader(type);
  const std::array<const char*, 2> parts{gl::kShaderPreamble, source};
  // The parts are joined in order, with the preamble first because GLSL wants its version line
  // ahead of other code. Null lengths mean each string ends at its nul.
  glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  std::array<char, kLogBytes> log{};
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string("the ") + name + " shader does not compile: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

unsigned GlShader::Link(const char* vertexSource, const char* fragmentSource, const char* name,
                        std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vs) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked here and goes when the program does, so this serves both
  // outcomes of the link.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  std::array<char, kLogBytes> log{};
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string("the ") + name + " shaders do not link: " + log.data();
  glDeleteProgram(program);
  return 0;
}

}  // namespace hr
