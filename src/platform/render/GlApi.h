// SPDX-License-Identifier: MIT
#pragma once

// The GL functions of whichever GL the build draws with: OpenGL 3.3 core through libepoxy on
// the desktop, OpenGL ES 3.0 (which the browser offers as WebGL 2) on the web. The renderers
// use the calls the two share; what one of them lacks is spelled out below, once.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace hr::gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kEs = true;
#else
inline constexpr bool kEs = false;
#endif

// What every shader source starts with: the version of the shading language and, in its ES
// dialect, the precisions that it leaves to the shader (the fragment stage has no default for
// floats nor for shadow samplers). The sources themselves are written in what GLSL 3.30 and
// GLSL ES 3.00 have in common.
inline constexpr const char* kShaderPreamble = kEs ? "#version 300 es\n"
                                                     "precision highp float;\n"
                                                     "precision highp int;\n"
                                                     "precision highp sampler2D;\n"
                                                     "precision highp sampler2DShadow;\n"
                                                   : "#version 330 core\n";

}  // namespace hr::gl
