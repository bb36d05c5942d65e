// SPDX-License-Identifier: MIT
#pragma once

struct SDL_Window;

namespace hr {

// What a window of the game holds of SDL, the desktop's and the page's alike: the video
// subsystem, the window, its GL context and the game controllers, each flagged as it is taken,
// and let go in the one order that is safe.
struct GlWindowParts {
  SDL_Window* window = nullptr;
  void* context = nullptr;  // the SDL_GLContext
  bool videoStarted = false;
  bool controllersStarted = false;

  // The context, then the window; the video subsystem stays, for another try.
  void DestroyWindowAndContext();
  // Everything, the controllers first and the video subsystem last. Whatever drew with the
  // context must be gone before: its GL objects go while the context is still current.
  void Release();
};

}  // namespace hr
