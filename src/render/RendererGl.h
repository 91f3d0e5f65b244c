// The OpenGL renderer: opens an SDL2 window with an OpenGL 3.3 core context
// (through libepoxy) and draws a DrawList with per-pixel lighting (ambient,
// up to two directional and four point lights), emission and linear fog;
// then the fade overlay as a blended black quad. Shaders are written in the
// GLSL subset shared by "#version 330 core" and "#version 300 es". Owns the
// window, so the UI backend borrows window() and glContext() from here.
// Limits: no textures, no shadows; skinned meshes draw rigidly.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "render/Renderer.h"

struct SDL_Window;

namespace snow {

class ParticleBatch;

struct WindowSettings {
  std::string title = "Snowfire Rescue";
  int width = 1280;
  int height = 720;
  bool hidden = false;  // tests draw into a window nobody sees
};

class RendererGl : public Renderer {
 public:
  // Opens the window and the context; null (with `error`) when there is no
  // display or no OpenGL 3.3.
  static std::unique_ptr<RendererGl> open(const WindowSettings& settings, std::string& error);
  ~RendererGl() override;

  int width() const override;
  int height() const override;
  void drawScene(const DrawList& list) override;
  void drawFade(float amount) override;
  bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void present() override;

  SDL_Window* window() const { return window_; }
  void* glContext() const { return context_; }
  // The "#version" line for shaders of this context (the UI backend's too).
  const char* glslVersion() const { return "#version 330 core"; }

 private:
  RendererGl() = default;
  bool createResources(std::string& error);

  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsVideo_ = false;
  unsigned litProgram_ = 0;
  unsigned fadeProgram_ = 0;
  unsigned fadeVao_ = 0;
  std::unique_ptr<ParticleBatch> particles_;  // DrawList::particles, one draw call
  std::array<GpuMesh, kMeshKindCount> meshes_{};
};

}  // namespace snow
