/*
 * Checks how a loaded scene becomes the flat list the renderer draws from: mesh items, lights, the
 * camera's view and fog. The tests load JSON into a test world, collect the list from the live
 * components and the main camera, and inspect it without drawing anything. Screen directions are
 * checked by projecting world points through the list's own view and projection matrices.
 */
#include <gtest/gtest.h>

#include "render/DrawList.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// The list shows the scene as it was at the call; after moving an object, collect again.
DrawList collect(TestWorld& w) {
  return collectDrawList(w.engine().liveComponents(), w.engine().mainCamera());
}

// Where a world point lands on screen: normalised device x, y in -1..1.
Vec2 project(const DrawList& list, Vec3 p) {
  // World to view to clip space, then the division by w gives screen coordinates. This only makes
  // sense for points in front of the camera, where w is positive.
  glm::vec4 clip = projectionMatrix(list.view, 16.0f / 9.0f) * viewMatrix(list.view) * glm::vec4(p, 1.0f);
  return Vec2(clip.x / clip.w, clip.y / clip.w);
}

TEST(DrawList, TakesLiveRenderersWithTheirFirstMaterialAndWorldPlacement) {
  TestWorld w;
  w.loadJson("S", R"({
    "materials": {"red": {"color": [1, 0, 0, 1]}, "glow": {"color": [1, 1, 0, 0.5], "emission": 0.8}},
    "objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Truck", "position": [1, 2, 3], "scale": [2, 2, 2],
       "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["red", "glow"]}],
       "children": [{"name": "Lamp", "position": [0, 1, 0],
                     "components": [{"type": "SkinnedMeshRenderer", "mesh": "sphere", "materials": ["glow"]}]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer", "mesh": "cube"}]},
      {"name": "Off", "components": [{"type": "MeshRenderer", "enabled": false, "mesh": "cube"}]},
      {"name": "Blank", "components": [{"type": "MeshRenderer", "mesh": ""}]},
      {"name": "Odd", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]}
    ]})");
  DrawList list = collect(w);
  // The list follows scene order with a parent before its child, which the indexes below depend
  // on. Hidden is inactive and Off is disabled, so neither adds an item.
  ASSERT_EQ(list.items.size(), 3u);  // Truck, Lamp, Odd

  const DrawItem& truck = list.items[0];
  EXPECT_EQ(truck.mesh, MeshKind::Cube);
  // Truck lists red and then glow. Plain red with no emission shows that the second material is
  // neither used nor mixed in.
  EXPECT_EQ(truck.color, Vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(truck.emission, 0.0f);
  EXPECT_EQ(Vec3(truck.model[3]), Vec3(1, 2, 3));

  // Lamp sits at (0, 1, 0) under Truck, whose scale is 2 and position (1, 2, 3), so it lands at
  // (1, 2 + 2 * 1, 3) = (1, 4, 3).
  const DrawItem& lamp = list.items[1];
  EXPECT_EQ(lamp.mesh, MeshKind::Sphere);
  EXPECT_FLOAT_EQ(lamp.emission, 0.8f);
  EXPECT_FLOAT_EQ(lamp.color.a, 0.5f);
  // The child's local offset is scaled by its parent.
  EXPECT_EQ(Vec3(lamp.model[3]), Vec3(1, 4, 3));

  EXPECT_EQ(list.items[2].mesh, MeshKind::Cube) << "an unknown mesh draws as a cube";
  EXPECT_EQ(list.items[2].color, Vec4(0.8f, 0.8f, 0.8f, 1.0f)) << "no material: grey";
}

struct CameraCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores, as GoogleTest demands.
  const char* name;
  // A JSON array, set as it is into the scene text as the value of "objects".
  const char* objects;
  float expectedFov;  // 0: no camera at all
};

// Each camera has its own field of view, so the number in the view tells which one was picked.
const CameraCase kCameraCases[] = {
    {"TaggedBeatsEarlierUntagged",
     R"([{"name": "A", "components": [{"type": "Camera", "fieldOfView": 40}]},
         {"name": "B", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 70}]}])",
     70},
    {"FirstLiveCameraWithoutTag",
     R"([{"name": "A", "active": false, "components": [{"type": "Camera", "fieldOfView": 40}]},
         {"name": "B", "components": [{"type": "Camera", "fieldOfView": 50}]},
         {"name": "C", "components": [{"type": "Camera", "fieldOfView": 55}]}])",
     50},
    {"TaggedButDisabledCameraFallsBack",
     R"([{"name": "A", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false, "fieldOfView": 40}]},
         {"name": "B", "components": [{"type": "Camera", "fieldOfView": 65}]}])",
     65},
    {"NoCamera", R"([{"name": "A", "components": [{"type": "MeshRenderer"}]}])", 0},
};

class CameraChoice : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraChoice, PicksTheMainCamera) {
  TestWorld w;
  w.loadJson("S", std::string(R"({"objects": )") + GetParam().objects + "}");
  DrawList list = collect(w);
  // Without a camera the field of view is not checked, since no camera supplied it.
  EXPECT_EQ(list.view.hasCamera, GetParam().expectedFov > 0);
  if (list.view.hasCamera) {
    EXPECT_FLOAT_EQ(list.view.fieldOfView, GetParam().expectedFov);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraChoice, ::testing::ValuesIn(kCameraCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawList, ViewIsLeftHandedRightOnScreenIsRightInTheWorld) {
  TestWorld w;
  w.loadJson("S", R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]}]})");
  DrawList list = collect(w);
  // The camera stands at z = -10 and looks along +z, so the origin lies straight ahead, in the
  // middle of the screen.
  EXPECT_NEAR(glm::length(project(list, Vec3(0, 0, 0))), 0.0f, 1e-5f);
  EXPECT_GT(project(list, Vec3(1, 0, 0)).x, 0.0f);
  EXPECT_GT(project(list, Vec3(0, 1, 0)).y, 0.0f);

  // Turned 90 degrees to the right (yaw), the camera looks along +x and
  // world +z is on its left.
  w.at("/Cam").setEulerAngles(Vec3(0, 90, 0));
  w.at("/Cam").setPosition(Vec3(0, 0, 0));
  // The earlier list still holds the old view, so it has to be collected anew.
  list = collect(w);
  EXPECT_NEAR(glm::length(project(list, Vec3(10, 0, 0))), 0.0f, 1e-5f);
  EXPECT_LT(project(list, Vec3(10, 0, 1)).x, 0.0f);
}

TEST(DrawList, LightsAreCappedAndFogFollowsTheCamera) {
  TestWorld w;
  std::string lights;
  // The scene needs at least as many lights of each kind as its cap, or the exact counts below
  // would come out short.
  for (int i = 0; i < 6; ++i)
    lights += R"({"name": "P)" + std::to_string(i) + R"(", "components": [{"type": "Light", "kind": 1, "intensity": 2, "color": [1, 0.5, 0, 1]}]},)";
  for (int i = 0; i < 3; ++i)
    lights += R"({"name": "D)" + std::to_string(i) + R"(", "rotation": [90, 0, 0], "components": [{"type": "Light", "kind": 0}]},)";
  // Each light's text ends in a comma, so the camera has to follow them to keep the JSON valid.
  w.loadJson("S", R"({"objects": [)" + lights + R"(
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "farClip": 100, "clearColor": [0.1, 0.2, 0.3, 1]}]}]})");
  DrawList list = collect(w);
  int points = 0, dirs = 0;
  for (const LightItem& l : list.lights) {
    (l.kind == 0 ? dirs : points) += 1;
    if (l.kind == 1) {
      // (1, 0.5, 0) times an intensity of 2 gives (2, 1, 0), so the shader input may go above 1.
      EXPECT_EQ(l.color, Vec3(2, 1, 0)) << "colour times intensity";
    } else {
      EXPECT_NEAR(l.direction.y, -1.0f, 1e-5f) << "pitched 90 degrees: shines straight down";
    }
  }
  EXPECT_EQ(points, kMaxPointLights);
  EXPECT_EQ(dirs, kMaxDirectionalLights);
  // Fog takes the camera's clear colour, so distant things fade into the background.
  EXPECT_EQ(list.fog.color, Vec3(0.1f, 0.2f, 0.3f));
  // Fog is complete no later than the far clip at 100, so things are hidden before they are cut
  // off.
  EXPECT_LE(list.fog.end, 100.0f);
  EXPECT_LT(list.fog.start, list.fog.end);
}

}  // namespace
}  // namespace snow::test
