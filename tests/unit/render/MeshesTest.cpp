#include <gtest/gtest.h>

#include "render/Meshes.h"

#include <cmath>
#include <string>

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

TEST_P(MeshShape, HasTheEditorSizeAndOutwardClockwiseFacesAtEveryDetail) {
  const MeshCase& c = GetParam();
  for (int detail = 0; detail < kMeshDetailCount; ++detail) {
    SCOPED_TRACE("detail " + std::to_string(detail));
    MeshData m = makeMesh(c.kind, detail);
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
}

INSTANTIATE_TEST_SUITE_P(Primitives, MeshShape, ::testing::ValuesIn(kMeshes),
                         [](const auto& info) { return std::string(meshKindName(info.param.kind)); });

// The detail a round shape takes keeps its outline within the bound of a
// true circle at its size on screen, and is the coarsest that does: the
// equator of the sphere built at each detail is measured, from a speck to
// the screen's height, at both qualities.
TEST(MeshDetail, TheCoarsestDetailWhoseOutlineHoldsIsTaken) {
  // How far the equator of a sphere built at `detail` strays inside its
  // circle, in pixels at a radius of `pixels`.
  auto strays = [](int detail, float pixels) {
    const MeshData m = makeMesh(MeshKind::Sphere, detail);
    int corners = 0;
    for (const Vec3& p : m.positions) {
      if (std::abs(p.y) > 1e-5f) continue;
      ++corners;
      EXPECT_NEAR(glm::length(Vec3(p.x, 0.0f, p.z)), 0.5f, 1e-5f) << "a corner off the circle";
    }
    EXPECT_EQ(corners, meshSegments(detail));
    // Half way between two corners the polygon is nearest the centre.
    return pixels * (1.0f - std::cos(3.14159265f / static_cast<float>(corners)));
  };
  for (float bias : {1.0f, 2.0f}) {
    int last = kMeshDetailCount - 1;
    for (float pixels = 0.5f; pixels <= 720.0f; pixels *= 1.05f) {
      SCOPED_TRACE("radius " + std::to_string(pixels) + " px, bias " + std::to_string(bias));
      const int d = meshDetailFor(pixels, bias);
      ASSERT_GE(d, 0);
      ASSERT_LT(d, kMeshDetailCount);
      EXPECT_LE(d, last) << "a larger shape took a coarser detail";
      last = d;
      if (d > 0) {
        EXPECT_LE(strays(d, pixels), kOutlinePixels * bias * 1.001f);
      }
      if (d + 1 < kMeshDetailCount) {
        EXPECT_GT(strays(d + 1, pixels), kOutlinePixels * bias * 0.999f) << "a coarser detail would do";
      }
    }
    EXPECT_EQ(last, 0) << "a shape as tall as the screen takes the full detail";
  }
}

TEST(MeshNames, EveryKindRoundTripsAndUnknownNamesAreRefused) {
  for (int i = 0; i < kMeshKindCount; ++i) {
    MeshKind k = static_cast<MeshKind>(i);
    EXPECT_EQ(meshKindFromName(meshKindName(k)), k);
  }
  for (const char* bad : {"", "Cube", "quad", "cube "}) EXPECT_FALSE(meshKindFromName(bad).has_value()) << bad;
}

// A draw leaves out the ends meshEndsFacing does not name: each of their
// triangles must face away from the camera (or be seen edge-on), for
// placements stretched, tilted, mirrored and sheared and cameras all round,
// right at an end's plane too. And it does leave ends out.
TEST(MeshEnds, AnEndLeftOutFacesAwayFromTheCamera) {
  const glm::mat4 I(1.0f);
  glm::mat4 sheared(1.0f);
  sheared[1][0] = 0.6f;  // y leans into x
  const glm::mat4 placements[] = {
      I,
      glm::scale(glm::translate(I, Vec3(2, 1, -3)), Vec3(0.4f, 3.0f, 0.4f)),
      glm::rotate(I, glm::radians(70.0f), glm::normalize(Vec3(1, 0, 0.3f))),
      glm::rotate(I, glm::radians(180.0f), Vec3(0, 0, 1)),  // upside down
      glm::scale(I, Vec3(-1.0f, 1.0f, 1.0f)),               // mirrored
      glm::scale(glm::translate(I, Vec3(0, 2, 0)), Vec3(1.5f, -0.5f, 1.5f)),
      sheared,
  };
  const float heights[] = {-4.0f, -1.0005f, -1.0f, -0.9995f, -0.5f, 0.0f, 0.0005f, 0.5f, 0.9995f, 1.0f, 1.0005f, 4.0f};
  size_t leftOut = 0;
  for (MeshKind kind : {MeshKind::Cylinder, MeshKind::Cone}) {
    for (int detail = 0; detail < kMeshDetailCount; ++detail) {
      const MeshData m = makeMesh(kind, detail);
      ASSERT_LE(m.sideBegin, m.sideEnd);
      ASSERT_LE(m.sideEnd, m.indices.size());
      for (size_t p = 0; p < std::size(placements); ++p) {
        const glm::mat4& model = placements[p];
        const float outward = glm::determinant(glm::mat3(model)) < 0.0f ? -1.0f : 1.0f;
        for (float h : heights) {
          for (float around : {0.0f, 0.4f, 3.0f}) {
            // The camera placed in the shape's own frame, then into the world.
            const Vec3 eye(model * Vec4(around, h, 0.7f * around, 1.0f));
            const unsigned ends = meshEndsFacing(kind, model, eye);
            const size_t from = (ends & kBottomEnd) ? 0 : m.sideBegin;
            const size_t to = (ends & kTopEnd) ? m.indices.size() : m.sideEnd;
            for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
              if (t >= from && t < to) continue;
              ++leftOut;
              const Vec3 a(model * Vec4(m.positions[m.indices[t]], 1.0f));
              const Vec3 b(model * Vec4(m.positions[m.indices[t + 1]], 1.0f));
              const Vec3 c(model * Vec4(m.positions[m.indices[t + 2]], 1.0f));
              const Vec3 face = outward * glm::cross(b - a, c - a);
              ASSERT_LE(glm::dot(glm::normalize(face), eye - a), 1e-4f)
                  << meshKindName(kind) << " detail " << detail << " placement " << p << " height " << h
                  << ": a triangle left out faces the camera";
            }
          }
        }
      }
    }
  }
  EXPECT_GT(leftOut, 0u);
  // Other kinds keep everything.
  EXPECT_EQ(meshEndsFacing(MeshKind::Sphere, I, Vec3(0, 5, 0)), kBottomEnd | kTopEnd);
  const MeshData cube = makeMesh(MeshKind::Cube);
  EXPECT_EQ(cube.sideBegin, 0u);
  EXPECT_EQ(cube.sideEnd, cube.indices.size());
}

}  // namespace
}  // namespace snow
