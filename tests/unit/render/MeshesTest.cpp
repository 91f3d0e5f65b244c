#include <gtest/gtest.h>

#include "render/Meshes.h"

namespace snow {
namespace {

struct MeshCase {
  MeshKind kind;
  Vec3 min, max;  // expected bounds, world units before scale
  bool closed;    // a solid: every face looks away from the centre
};

const MeshCase kMeshes[] = {
    {MeshKind::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {MeshKind::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {MeshKind::Cone, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {MeshKind::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, false},
};

class MeshShape : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshShape, HasTheEditorSizeAndOutwardClockwiseFaces) {
  const MeshCase& c = GetParam();
  MeshData m = makeMesh(c.kind);
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.positions.size(), m.normals.size());
  ASSERT_EQ(m.indices.size() % 3, 0u);

  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vec3& p : m.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(lo[a], c.min[a], 1e-4f) << meshKindName(c.kind) << " axis " << a;
    EXPECT_NEAR(hi[a], c.max[a], 1e-4f) << meshKindName(c.kind) << " axis " << a;
  }
  for (const Vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);

  Vec3 centre = (c.min + c.max) * 0.5f;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    uint32_t ia = m.indices[i], ib = m.indices[i + 1], ic = m.indices[i + 2];
    ASSERT_LT(std::max({ia, ib, ic}), m.positions.size());
    Vec3 a = m.positions[ia], b = m.positions[ib], d = m.positions[ic];
    Vec3 face = glm::cross(b - a, d - a);
    ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
    // The renderer culls by this winding; a flipped triangle would vanish.
    EXPECT_GT(glm::dot(face, m.normals[ia] + m.normals[ib] + m.normals[ic]), 0.0f)
        << meshKindName(c.kind) << " triangle " << i / 3;
    if (c.closed)
      EXPECT_GT(glm::dot(face, (a + b + d) / 3.0f - centre), 0.0f) << meshKindName(c.kind) << " triangle " << i / 3;
    else
      EXPECT_GT(face.y, 0.0f) << "the plane faces up";
  }
}

INSTANTIATE_TEST_SUITE_P(Primitives, MeshShape, ::testing::ValuesIn(kMeshes),
                         [](const auto& info) { return std::string(meshKindName(info.param.kind)); });

TEST(MeshNames, EveryKindRoundTripsAndUnknownNamesAreRefused) {
  for (int i = 0; i < kMeshKindCount; ++i) {
    MeshKind k = static_cast<MeshKind>(i);
    EXPECT_EQ(meshKindFromName(meshKindName(k)), k);
  }
  for (const char* bad : {"", "Cube", "quad", "cube "}) EXPECT_FALSE(meshKindFromName(bad).has_value()) << bad;
}

}  // namespace
}  // namespace snow
