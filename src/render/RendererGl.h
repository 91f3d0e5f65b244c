// The OpenGL renderer: opens an SDL2 window with an OpenGL 3.3 core context
// (through libepoxy; or OpenGL ES 3.0, see WindowSettings::gles) and draws a DrawList with per-pixel lighting (ambient,
// up to two directional and four point lights), emission and linear fog;
// then the fade overlay as a blended black quad. Shaders are written in the
// GLSL subset shared by "#version 330 core" and "#version 300 es", headed by
// glslHeader() of the context's API. Every draw is instanced (placement,
// colour and emission per instance), and the GL calls stay within what
// OpenGL ES 3.0 also has. Merged static meshes of the list are uploaded the
// first time they are drawn (their staging arrays are released then) and
// freed when their source goes. Owns the
// window, so the UI backend borrows window() and glContext() from here.
// Limits: no textures, no shadows; skinned meshes draw rigidly.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/GlslHeader.h"
#include "render/Renderer.h"

struct SDL_Window;

namespace snow {

class ParticleBatch;

struct WindowSettings {
  std::string title = "Snowfire Rescue";
  int width = 1280;
  int height = 720;
  bool hidden = false;  // tests draw into a window nobody sees
  // OpenGL ES 3.0 instead of desktop 3.3 core (--gles). Without it a
  // desktop context that cannot be had falls back to ES 3.0 by itself.
  bool gles = false;
  // Tests only: put in front of the lit fragment shader's body, so a test
  // can show what a shader of ours that does not compile comes to.
  std::string litFragmentPrefix;
};

// Why open() gave no renderer. The machine has no window for us (no
// display, no context of either API), or the window and context are there
// and our own part failed (a shader that does not compile or link): the
// first is the machine's, the second a fault of the game.
enum class OpenFailure { None, NoWindow, Resources };

class RendererGl : public Renderer {
 public:
  // Opens the window and the context; null (with `error`, and `failure`
  // when given) when there is no display, or neither OpenGL 3.3 core nor
  // OpenGL ES 3.0, or its shaders do not build.
  static std::unique_ptr<RendererGl> open(const WindowSettings& settings, std::string& error,
                                          OpenFailure* failure = nullptr);
  ~RendererGl() override;

  int width() const override;
  int height() const override;
  void drawScene(const DrawList& list) override;
  void drawFade(float amount) override;
  bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void present() override;
  DrawStats lastDrawStats() const override { return drawStats_; }

  // The share of the window's width and height the 3D view draws at
  // (kMinSceneScale .. 1): below 1 drawScene draws into a target of that
  // size and stretches it over the window, so what comes after it (the UI,
  // the fade) stays at the window's full sharpness. Takes effect at the
  // next drawScene.
  void setSceneScale(float scale);
  // The page's canvas at a phone's pixel ratio 3 draws its scene at ratio 2
  // at most, and the auto scale halves that when frames run long.
  static constexpr float kMinSceneScale = 1.0f / 3.0f;
  float sceneScale() const { return sceneScale_; }
  // The 3D view's size in pixels at the last drawScene.
  int sceneWidth() const { return sceneWidth_; }
  int sceneHeight() const { return sceneHeight_; }

  SDL_Window* window() const { return window_; }
  void* glContext() const { return context_; }
  // The "#version" line for shaders of this context (the UI backend's too).
  const char* glslVersion() const { return glslVersionLine(api_); }
  GlApi api() const { return api_; }
  // The context's own words, e.g. "OpenGL ES 3.2 Mesa 22.3.6".
  std::string versionText() const;

 private:
  RendererGl() = default;
  bool createResources(const WindowSettings& settings, std::string& error);

  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    size_t sideBegin = 0, sideEnd = 0;  // a cylinder's or cone's side (MeshData)
  };
  // A merged mesh on the GPU, kept while its source lives.
  struct MergedGpu {
    GpuMesh gpu;
    size_t firstIndex[kMeshDetailCount] = {};  // each detail's triangles
    size_t indexCount[kMeshDetailCount] = {};
    unsigned indexType = 0;  // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
    std::weak_ptr<const MergedMesh> source;
  };
  // Uploads the mesh and releases its staging arrays.
  MergedGpu uploadMerged(const std::shared_ptr<MergedMesh>& mesh);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsVideo_ = false;
  GlApi api_ = GlApi::Desktop;
  // The lit shader linked once for each count of point lights (0 to 4),
  // with its uniforms' locations.
  struct LitProgram {
    unsigned id = 0;
    int viewProjection = -1, ambient = -1, cameraPos = -1, fogColor = -1, fogStart = -1, fogEnd = -1, fade = -1;
    int directionalDir = -1, directionalColor = -1, pointPos = -1, pointColor = -1, pointRange = -1;
  };
  std::array<LitProgram, kMaxPointLights + 1> litPrograms_{};
  unsigned fadeProgram_ = 0;
  unsigned fadeVao_ = 0;
  unsigned maskProgram_ = 0, maskVao_ = 0, maskBuffer_ = 0;  // DrawList::covered, depth only
  std::vector<float> maskCorners_;  // this frame's (kept for its capacity)
  std::unique_ptr<ParticleBatch> particles_;  // DrawList::particles, one draw call
  std::array<GpuMesh, kMeshKindCount * kMeshDetailCount> meshes_{};  // by kind, each detail in turn
  std::array<float, kMeshKindCount> meshReach_{};  // farthest vertex from the mesh's origin
  unsigned instanceBuffer_ = 0;
  std::vector<float> instances_;  // this frame's instances (kept for its capacity)
  // This frame's items in instance order (orderItems), the opaque ones
  // first, then the see-through ones far to near; the point lights that
  // reach each item, by bit. Kept for their capacity.
  std::vector<uint32_t> drawOrder_;
  size_t opaqueCount_ = 0;
  std::vector<unsigned> itemLights_;
  std::vector<uint8_t> itemEnds_;  // the ends of each item that face the camera (meshEndsFacing)
  std::unordered_map<const MergedMesh*, MergedGpu> merged_;
  DrawStats drawStats_;
  // The smaller 3D target of a scale under 1, made at its first use and
  // remade when its size changes.
  float sceneScale_ = 1.0f;
  int sceneWidth_ = 0, sceneHeight_ = 0;
  unsigned sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  bool targetComplete_ = false;  // the GL took the target at that size
  void drawSceneScaled(const DrawList& list);  // at the scene scale, stretched over the window
  void drawSceneInto(const DrawList& list, int w, int h);
  void maskCovered(const DrawList& list, int w, int h);
  // drawSceneInto's steps, in the order it takes them.
  struct SceneLights;
  void setSceneUniforms(const DrawList& list, const glm::mat4& viewProjection, SceneLights& lights);
  bool coveredWhole(const DrawList& list) const;
  void orderItems(const DrawList& list, const SceneLights& lights);
  size_t writeInstances(const DrawList& list);
  void boundsOf(const DrawItem* first, size_t count, Vec3& lo, Vec3& hi) const;
  const GpuMesh& meshOf(const DrawItem& d) const;
  void drawIndexed(const GpuMesh& g, size_t firstIndex, size_t indexCount, size_t first, size_t count, bool merged,
                   unsigned indexType);
  size_t drawRunFrom(const DrawList& list, SceneLights& lights, size_t firstItem, size_t k, size_t end,
                     int64_t& triangles);
  size_t drawRun(const GpuMesh& g, unsigned ends, size_t first, size_t count);
  void drawOpaqueItems(const DrawList& list, size_t firstItem, SceneLights& lights);
  void drawMergedBatches(const DrawList& list, SceneLights& lights);
  void releaseDroppedMerged();
  void drawBlendedItems(const DrawList& list, size_t firstItem, SceneLights& lights);
};

}  // namespace snow
