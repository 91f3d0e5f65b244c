// Primitive meshes generated in code: the shapes a MeshRenderer can name.
// Sizes follow the usual editor primitives, in world units before scale:
//   cube      1 x 1 x 1, centred
//   sphere    diameter 1, centred
//   cylinder  diameter 1, height 2, centred (y from -1 to 1)
//   capsule   diameter 1, height 2 including the caps, centred
//   cone      base diameter 1 at y = 0, apex at y = 1
//   plane     10 x 10 in x-z at y = 0, facing up (one-sided)
// Triangles wind so that cross(b - a, c - a) points out of the surface
// (clockwise as seen from outside in our left-handed frame). Depends on GLM.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace snow {

enum class MeshKind { Cube, Sphere, Cylinder, Plane, Cone, Capsule };
inline constexpr int kMeshKindCount = 6;

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // unit length, one per position
  std::vector<uint32_t> indices;  // triangles
  // A cylinder's triangles lie as its bottom end, its side, its top end; a
  // cone's as its base, then its side. The side is [sideBegin, sideEnd) of
  // `indices` (the whole of them for other kinds), so a draw can leave out
  // an end that faces away from the camera (meshEndsFacing).
  size_t sideBegin = 0, sideEnd = 0;
};

// The flat ends of a cylinder or cone placed by `model` that may face a
// camera at `eye` (world space): kBottomEnd, kTopEnd, both or none. The
// others face away, and back faces are culled: a draw that leaves them out
// shows the same pixels. Other kinds have no ends to leave out: both bits.
inline constexpr unsigned kBottomEnd = 1, kTopEnd = 2;
unsigned meshEndsFacing(MeshKind kind, const glm::mat4& model, Vec3 eye);

// The kind named by a MeshRenderer's `mesh` field; nullopt for an unknown name.
std::optional<MeshKind> meshKindFromName(std::string_view name);
const char* meshKindName(MeshKind kind);

// Round shapes (sphere, capsule, cylinder, cone) come in kMeshDetailCount
// details: 0 the full one (32 segments around), then 24, 16, 12 and 8
// segments, with rings in proportion. A shape takes the coarsest detail
// whose outline stays within kOutlinePixels of a true circle at its size on
// screen (a polygon of n sides strays r (1 - cos(pi / n)) inside a circle of
// radius r): 24 segments from 70 px of radius down, 16 from 31, 12 from 18,
// 8 under 8. Small shapes drawn finely cost a software GL far more than
// their triangles: each triangle shades whole 4x4 blocks of pixels, and a
// 16 x 8 sphere 16 px across is 224 triangles over 200 pixels. Cube and
// plane are the same at every detail.
inline constexpr int kMeshDetailCount = 5;
inline constexpr float kOutlinePixels = 0.6f;
// Segments around the axis at each detail.
int meshSegments(int detail);
bool meshHasDetail(MeshKind kind);
// The detail for a shape whose radius spans `radiusPixels` on screen; a
// `bias` above 1 (low quality) takes the coarser details sooner.
int meshDetailFor(float radiusPixels, float bias = 1.0f);

MeshData makeMesh(MeshKind kind, int detail = 0);

}  // namespace snow
