#include "render/Meshes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace snow {

namespace {

constexpr float kPi = 3.14159265358979f;
// Segments around the y axis and rings pole to pole on a sphere, by detail:
// 32 x 16 is smooth at any size on screen; meshDetailFor picks the others.
constexpr int kSegmentsAt[kMeshDetailCount] = {32, 24, 16, 12, 8};
constexpr int kRingsAt[kMeshDetailCount] = {16, 12, 8, 6, 4};

uint32_t addVertex(MeshData& m, Vec3 p, Vec3 n) {
  m.positions.push_back(p);
  m.normals.push_back(glm::normalize(n));
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// Adds a triangle wound so that its face normal agrees with its vertex
// normals; triangles that collapse at a pole are dropped.
void addTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (glm::length(face) < 1e-7f) return;
  Vec3 hint = m.normals[a] + m.normals[b] + m.normals[c];
  if (glm::dot(face, hint) < 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// One ring of a surface of revolution: radius and height, and the normal's
// radial and vertical parts.
struct Ring {
  float radius;
  float y;
  float normalRadial;
  float normalUp;
};

void addRevolution(MeshData& m, const std::vector<Ring>& rings, int segments) {
  uint32_t base = static_cast<uint32_t>(m.positions.size());
  for (const Ring& r : rings) {
    for (int j = 0; j < segments; ++j) {
      float a = 2.0f * kPi * static_cast<float>(j) / segments;
      float c = std::cos(a), s = std::sin(a);
      addVertex(m, Vec3(r.radius * c, r.y, r.radius * s), Vec3(r.normalRadial * c, r.normalUp, r.normalRadial * s));
    }
  }
  for (size_t i = 0; i + 1 < rings.size(); ++i) {
    for (int j = 0; j < segments; ++j) {
      int k = (j + 1) % segments;
      uint32_t a = base + static_cast<uint32_t>(i * segments + j);
      uint32_t b = base + static_cast<uint32_t>(i * segments + k);
      uint32_t c = base + static_cast<uint32_t>((i + 1) * segments + j);
      uint32_t d = base + static_cast<uint32_t>((i + 1) * segments + k);
      addTriangle(m, a, c, d);
      addTriangle(m, a, d, b);
    }
  }
}

// A flat disc of radius r at height y facing up (+1) or down (-1).
void addDisc(MeshData& m, float r, float y, float facing, int segments) {
  Vec3 n(0.0f, facing, 0.0f);
  uint32_t centre = addVertex(m, Vec3(0.0f, y, 0.0f), n);
  uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (int j = 0; j < segments; ++j) {
    float a = 2.0f * kPi * static_cast<float>(j) / segments;
    addVertex(m, Vec3(r * std::cos(a), y, r * std::sin(a)), n);
  }
  for (int j = 0; j < segments; ++j)
    addTriangle(m, centre, first + j, first + (j + 1) % segments);
}

// A hemisphere's rings between latitudes (degrees), centred at height cy.
void appendSphereRings(std::vector<Ring>& rings, float cy, float fromDeg, float toDeg, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float lat = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / steps) * kPi / 180.0f;
    float c = std::cos(lat), s = std::sin(lat);
    rings.push_back({0.5f * c, cy + 0.5f * s, c, s});
  }
}

MeshData makeCube() {
  MeshData m;
  const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : axes) {
    // Two axes spanning the face.
    Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 v = glm::cross(n, u);
    Vec3 c = n * 0.5f;
    uint32_t a = addVertex(m, c - u * 0.5f - v * 0.5f, n);
    uint32_t b = addVertex(m, c + u * 0.5f - v * 0.5f, n);
    uint32_t d = addVertex(m, c + u * 0.5f + v * 0.5f, n);
    uint32_t e = addVertex(m, c - u * 0.5f + v * 0.5f, n);
    addTriangle(m, a, b, d);
    addTriangle(m, a, d, e);
  }
  return m;
}

MeshData makePlane() {
  MeshData m;
  Vec3 n(0, 1, 0);
  uint32_t a = addVertex(m, Vec3(-5, 0, -5), n);
  uint32_t b = addVertex(m, Vec3(5, 0, -5), n);
  uint32_t c = addVertex(m, Vec3(5, 0, 5), n);
  uint32_t d = addVertex(m, Vec3(-5, 0, 5), n);
  addTriangle(m, a, b, c);
  addTriangle(m, a, c, d);
  return m;
}

}  // namespace

std::optional<MeshKind> meshKindFromName(std::string_view name) {
  for (int i = 0; i < kMeshKindCount; ++i) {
    MeshKind k = static_cast<MeshKind>(i);
    if (name == meshKindName(k)) return k;
  }
  return std::nullopt;
}

const char* meshKindName(MeshKind kind) {
  switch (kind) {
    case MeshKind::Cube: return "cube";
    case MeshKind::Sphere: return "sphere";
    case MeshKind::Cylinder: return "cylinder";
    case MeshKind::Plane: return "plane";
    case MeshKind::Cone: return "cone";
    case MeshKind::Capsule: return "capsule";
  }
  return "cube";
}

bool meshHasDetail(MeshKind kind) { return kind != MeshKind::Cube && kind != MeshKind::Plane; }

int meshSegments(int detail) { return kSegmentsAt[std::clamp(detail, 0, kMeshDetailCount - 1)]; }

int meshDetailFor(float radiusPixels, float bias) {
  // The radius up to which each detail's outline stays within the bound.
  static const std::array<float, kMeshDetailCount> widest = [] {
    std::array<float, kMeshDetailCount> r{};
    for (int d = 0; d < kMeshDetailCount; ++d)
      r[static_cast<size_t>(d)] = kOutlinePixels / (1.0f - std::cos(kPi / static_cast<float>(kSegmentsAt[d])));
    return r;
  }();
  for (int d = kMeshDetailCount - 1; d > 0; --d)
    if (radiusPixels < widest[static_cast<size_t>(d)] * bias) return d;
  return 0;
}

namespace {

MeshData buildMesh(MeshKind kind, int detail) {
  MeshData m;
  detail = std::clamp(detail, 0, kMeshDetailCount - 1);
  const int segments = kSegmentsAt[detail];
  const int ringCount = kRingsAt[detail];
  switch (kind) {
    case MeshKind::Cube:
      return makeCube();
    case MeshKind::Plane:
      return makePlane();
    case MeshKind::Sphere: {
      std::vector<Ring> rings;
      appendSphereRings(rings, 0.0f, -90.0f, 90.0f, ringCount);
      addRevolution(m, rings, segments);
      return m;
    }
    case MeshKind::Capsule: {
      std::vector<Ring> rings;
      appendSphereRings(rings, -0.5f, -90.0f, 0.0f, ringCount / 2);
      appendSphereRings(rings, 0.5f, 0.0f, 90.0f, ringCount / 2);
      addRevolution(m, rings, segments);
      return m;
    }
    case MeshKind::Cylinder:
      addDisc(m, 0.5f, -1.0f, -1.0f, segments);
      m.sideBegin = m.indices.size();
      addRevolution(m, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}}, segments);
      m.sideEnd = m.indices.size();
      addDisc(m, 0.5f, 1.0f, 1.0f, segments);
      return m;
    case MeshKind::Cone: {
      // The side's normal leans up by the slope: radius 0.5 over height 1.
      Vec3 slant = glm::normalize(Vec3(1.0f, 0.5f, 0.0f));
      addDisc(m, 0.5f, 0.0f, -1.0f, segments);
      m.sideBegin = m.indices.size();
      addRevolution(m, {{0.5f, 0.0f, slant.x, slant.y}, {0.0f, 1.0f, slant.x, slant.y}}, segments);
      m.sideEnd = m.indices.size();
      return m;
    }
  }
  return m;
}

}  // namespace

MeshData makeMesh(MeshKind kind, int detail) {
  MeshData m = buildMesh(kind, detail);
  if (kind != MeshKind::Cylinder && kind != MeshKind::Cone) {
    m.sideBegin = 0;
    m.sideEnd = m.indices.size();
  }
  return m;
}

unsigned meshEndsFacing(MeshKind kind, const glm::mat4& model, Vec3 eye) {
  if (kind != MeshKind::Cylinder && kind != MeshKind::Cone) return kBottomEnd | kTopEnd;
  // The camera's place along the shape's own y axis: the normal to its x
  // and z axes, over that normal's share of its y axis. It holds for any
  // placement, stretched, sheared or mirrored.
  const Vec3 n = glm::cross(Vec3(model[0]), Vec3(model[2]));
  const float along = glm::dot(n, Vec3(model[1]));
  if (!(std::fabs(along) > 0.0f)) return kBottomEnd | kTopEnd;
  const float height = glm::dot(n, eye - Vec3(model[3])) / along;
  // A hair of slack: an end seen edge-on stays in.
  constexpr float kSlack = 1e-3f;
  switch (kind) {
    case MeshKind::Cylinder:
      return (height < -1.0f + kSlack ? kBottomEnd : 0u) | (height > 1.0f - kSlack ? kTopEnd : 0u);
    case MeshKind::Cone:
      return height < kSlack ? kBottomEnd : 0u;
    default:
      return kBottomEnd | kTopEnd;
  }
}

}  // namespace snow
