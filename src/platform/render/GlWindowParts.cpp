// SPDX-License-Identifier: MIT
#include "platform/render/GlWindowParts.h"

#include <SDL.h>

#include "platform/input/GameControllers.h"

namespace hr {

// Clears each pointer or flag once its resource is let go, so a repeated call, or one after a
// start that got only part way, skips what is not held.
void GlWindowParts::DestroyWindowAndContext() {
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  context = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
}

void GlWindowParts::Release() {
  if (controllersStarted) GameControllers::Stop();
  controllersStarted = false;
  DestroyWindowAndContext();
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted = false;
}

}  // namespace hr
