// The bare lit window: the yardstick scripts/perf.sh sets the game's frames
// against. An SDL2 window with the game's own context settings that, every
// frame, clears and draws one full-screen triangle with the game's lit
// shader (two directional and four point lights reaching every pixel, fog
// per pixel), then swaps; with --clear it only clears and swaps. The loop
// times and paces its frames as the game's windowed loop does (the time of
// the frame's own work, then a sleep to about 60 frames a second), and
// prints the game's `--stats` line, so both read the same way.
//   LitWindow [--clear] [--frames N] [--size WxH] [--gles]
// Depends on SDL2, libepoxy and render/LitShader.h; no game code runs.
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "render/GlProgram.h"
#include "render/LitShader.h"

namespace {

double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0.0;
  size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

int main(int argc, char** argv) {
  bool clearOnly = false, gles = false;
  int frames = 600, width = 1280, height = 720;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--clear") {
      clearOnly = true;
    } else if (a == "--gles") {
      gles = true;
    } else if (a == "--frames" && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
      ++i;
    } else {
      std::fprintf(stderr, "usage: LitWindow [--clear] [--frames N] [--size WxH] [--gles]\n");
      return 1;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "error: no display: %s\n", SDL_GetError());
    return 1;
  }
  const snow::GlApi api = gles ? snow::GlApi::Es : snow::GlApi::Desktop;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("lit window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "error: no GL context: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);

  std::string error;
  const std::string fragment = snow::litFragmentFor(4);
  GLuint program = snow::linkProgram(api, snow::kLitVertex, fragment.c_str(), error);
  if (!program) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 1;
  }
  // Clip space is world space here (identity view-projection): the camera
  // stands 2 units before the screen, the fog runs over 0.5 to 4 units, so
  // every pixel takes its own fog share and every light.
  const float triangle[] = {-1.0f, -1.0f, 0.5f, 3.0f, -1.0f, 0.5f, -1.0f, 3.0f, 0.5f};
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  // The per-instance inputs stay constant attributes: identity placement.
  glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
  for (int c = 0; c < 4; ++c) glVertexAttrib4f(2 + c, c == 0, c == 1, c == 2, c == 3);
  for (int c = 0; c < 3; ++c) glVertexAttrib3f(6 + c, c == 0, c == 1, c == 2);
  glVertexAttrib4f(9, 0.85f, 0.88f, 0.92f, 1.0f);
  glVertexAttrib1f(10, 0.0f);
  glUseProgram(program);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
  glUniformMatrix4fv(at("uViewProjection"), 1, GL_FALSE, identity);
  glUniform3f(at("uAmbient"), 0.42f, 0.45f, 0.5f);
  const float dirs[] = {0.3f, -0.8f, 0.5f, -0.5f, -0.3f, 0.8f};
  const float dirColors[] = {0.75f, 0.74f, 0.7f, 0.2f, 0.22f, 0.3f};
  glUniform3fv(at("uDirectionalDir"), 2, dirs);
  glUniform3fv(at("uDirectionalColor"), 2, dirColors);
  const float points[] = {-0.6f, -0.4f, 0.0f, 0.6f, -0.4f, 0.0f, -0.6f, 0.5f, 0.0f, 0.6f, 0.5f, 0.0f};
  const float pointColors[] = {1.0f, 0.5f, 0.2f, 0.3f, 0.4f, 1.0f, 0.9f, 0.9f, 0.9f, 1.0f, 0.2f, 0.2f};
  const float ranges[] = {6.0f, 6.0f, 6.0f, 6.0f};
  glUniform3fv(at("uPointPos"), 4, points);
  glUniform3fv(at("uPointColor"), 4, pointColors);
  glUniform1fv(at("uPointRange"), 4, ranges);
  glUniform3f(at("uCameraPos"), 0.0f, 0.0f, -2.0f);
  glUniform3f(at("uFogColor"), 0.62f, 0.72f, 0.82f);
  glUniform1f(at("uFogStart"), 0.5f);
  glUniform1f(at("uFogEnd"), 4.0f);
  glEnable(GL_DEPTH_TEST);

  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  std::vector<double> frameMs;
  frameMs.reserve(static_cast<size_t>(frames));
  bool closed = false;
  for (int f = 0; f < frames && !closed; ++f) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) closed = true;
    Uint64 start = SDL_GetPerformanceCounter();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.62f, 0.72f, 0.82f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!clearOnly) glDrawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticks;
    frameMs.push_back(spent * 1000.0);
    if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
  }
  std::sort(frameMs.begin(), frameMs.end());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "stats: frames %zu, frame ms median %.3f p95 %.3f p99 %.3f, draw calls %d, triangles %d, peak rss %.1f MB\n",
      frameMs.size(), percentile(frameMs, 50.0), percentile(frameMs, 95.0), percentile(frameMs, 99.0),
      clearOnly ? 0 : 1, clearOnly ? 0 : 1, static_cast<double>(usage.ru_maxrss) / 1024.0);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
