// What one frame shows: the camera's view, the meshes with their world
// matrices and material colours, the lights and the fog. collectDrawList()
// builds it from the live components of a scene; it reads only platform/
// types, so headless tests can check it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "render/Meshes.h"

namespace snow {

class Camera;
class Component;
class Light;
class MeshRenderer;
class SceneObject;

struct DrawItem {
  MeshKind mesh = MeshKind::Cube;
  glm::mat4 model{1.0f};  // local to world
  Vec4 color{1.0f};       // first material's colour (alpha < 1 blends)
  float emission = 0.0f;  // 0 lit .. 1 full colour regardless of light
  int detail = 0;         // the mesh's detail (Meshes.h), by its size on screen
};

// One camera-facing particle (flame, smoke puff, snowflake, droplet). The
// colour is straight alpha; `additive` 1 adds the light of the particle
// (fire) instead of covering what is behind (smoke).
struct ParticleItem {
  Vec3 position{0.0f};
  float size = 0.1f;  // world units across
  Vec4 color{1.0f};
  float additive = 0.0f;
};

struct LightItem {
  int kind = 0;  // 0 directional, 1 point (spot lights draw as points)
  Vec3 position{0.0f};
  Vec3 direction{0.0f, -1.0f, 0.0f};  // where a directional light shines to
  Vec3 color{1.0f};                   // colour times intensity
  float range = 10.0f;
};

struct ViewSetup {
  bool hasCamera = false;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Vec4 clearColor{0.62f, 0.72f, 0.82f, 1.0f};
};

struct FogSetup {
  Vec3 color{0.62f, 0.72f, 0.82f};
  // Linear fog between these distances from the camera, world units. The
  // city blocks of a level span a few hundred units: the far houses fade
  // into the snowy haze, the street in front stays clear.
  float start = 40.0f;
  float end = 320.0f;
};

// Static geometry merged at scene load (see SceneBatcher.h): the meshes of
// many opaque renderers of one branch of the scene, already in world space,
// every triangle wound clockwise from outside, each vertex carrying its
// renderer's material colour and emission (materials never change; a
// renderer given another one leaves its batch).
// Round members are merged at every detail (Meshes.h): the index array holds
// each detail's triangles in turn, over vertices the details share where a
// shape has one detail only (cubes).
// The vertex and index arrays are a staging copy: a renderer that has made
// its own (GL buffers) may release them; the batcher never reads them after
// building, and `triangles` and the bounds stay.
// One vertex of a merged mesh, 24 bytes: the position in floats, the unit
// normal in 10 bits a component (GL_INT_2_10_10_10_REV), the colour and
// the emission in a byte each (the shader normalises the normal and takes
// the bytes as 0..1).
struct MergedVertex {
  float x = 0, y = 0, z = 0;
  uint32_t normal = 0;
  uint8_t rgba[4] = {0, 0, 0, 0};
  uint8_t emission = 0;
  uint8_t pad[3] = {0, 0, 0};
};
static_assert(sizeof(MergedVertex) == 24);

// Packs a normal (any length, not zero) into MergedVertex::normal.
uint32_t packNormal(Vec3 n);

struct MergedMesh {
  std::vector<MergedVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, detail 0's first
  size_t firstIndex[kMeshDetailCount] = {};  // where each detail's triangles start
  size_t indexCount[kMeshDetailCount] = {};
  size_t triangles = 0;  // at detail 0
  float roundRadius = 0.0f;  // largest radius of a round member, world units; 0: none
  Vec3 boundsMin{0.0f};           // world-space box around every vertex
  Vec3 boundsMax{0.0f};
};

struct BatchItem {
  std::shared_ptr<MergedMesh> mesh;
  int detail = 0;  // which of its details draws this frame
};

struct DrawList {
  ViewSetup view;
  std::vector<BatchItem> batches;  // merged static geometry, drawn first
  std::vector<DrawItem> items;     // everything else, one entry a renderer
  std::vector<LightItem> lights;
  std::vector<ParticleItem> particles;  // drawn last, in one batch
  FogSetup fog;
  Vec3 ambient{0.42f, 0.45f, 0.5f};
  // Window rects (pixels x0, y0, x1, y1, y down) the UI paints over with
  // opaque fills this frame: the scene shades nothing there.
  std::vector<Vec4> covered;
  // A screen fade part way to black (0 clear): the scene's colours are
  // darkened by it as they are shaded, where a black layer blended over the
  // whole window cost a full screen of pixels more (UiImGui::sceneFade).
  float fade = 0.0f;
};

// Limits the GL shader honours; further lights are dropped in scene order.
inline constexpr int kMaxDirectionalLights = 2;
inline constexpr int kMaxPointLights = 4;

// Collects the frame from `live` (the engine's live components, in hierarchy
// order). The camera is `mainCamera`'s Camera if it is live, else the first
// live Camera. Renderers with an unknown mesh name draw as cubes; an empty
// mesh name draws nothing. The fog takes the camera's clear colour.
DrawList collectDrawList(const std::vector<Component*>& live, SceneObject* mainCamera);

// The pieces collectDrawList is made of, for collectors that keep state
// between frames (SceneBatcher): a renderer's item, a light (false when the
// list holds the most of its kind already), the chosen camera's view and fog.
DrawItem drawItemOf(const MeshRenderer& renderer);
// The colour and emission of a renderer's first material into `item`.
void colourOf(const MeshRenderer& renderer, DrawItem& item);
bool addLight(DrawList& list, const Light& light);
void addView(DrawList& list, const Camera& camera);

// World-to-view and view-to-clip matrices of a view: left-handed, z forward,
// clip depth -1..1 (OpenGL).
glm::mat4 viewMatrix(const ViewSetup& view);
glm::mat4 projectionMatrix(const ViewSetup& view, float aspect);
// The six planes of a view-projection matrix's clip volume (-w..w on each
// axis: left, right, bottom, top, near, far) as (normal, d) with a unit
// normal, inside where dot(normal, p) + d >= 0; a degenerate one lets
// everything in.
std::array<Vec4, 6> clipPlanes(const glm::mat4& viewProjection);

}  // namespace snow
