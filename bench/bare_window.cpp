// SPDX-License-Identifier: MIT
// The floor a window of the game is measured against: a bare SDL window with a GL 3.3 core
// context, unpaced, that clears and swaps and does nothing else. It prints what the game's
// --frame-stats prints (frames, median and 99th-percentile frame time, the time from the
// program's start to the end of the first frame) and its peak resident memory, so that the
// game's figures and these are taken side by side the same way.
//
//   bare_window [WIDTH HEIGHT [FRAMES]]   (default 549 976 600)
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const double rank = std::clamp(std::ceil(share * static_cast<double>(values.size())), 1.0,
                                 static_cast<double>(values.size()));
  return values[static_cast<std::size_t>(rank) - 1];
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point start = Clock::now();
  const int width = argc > 2 ? std::atoi(argv[1]) : 549;
  const int height = argc > 2 ? std::atoi(argv[2]) : 976;
  const int frames = argc > 3 ? std::atoi(argv[3]) : 600;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  std::vector<double> gaps;
  Clock::time_point first{}, last{};
  for (int frame = 0; frame < frames; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    const Clock::time_point now = Clock::now();
    if (frame == 0)
      first = now;
    else
      gaps.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::fprintf(stderr,
               "bare_window: %d frames, median %.4f ms, 99th percentile %.4f ms, first frame "
               "%.3f s after the start, peak memory %.1f MiB\n",
               frames, Percentile(gaps, 0.5), Percentile(gaps, 0.99),
               std::chrono::duration<double>(first - start).count(),
               static_cast<double>(usage.ru_maxrss) / 1024.0);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
