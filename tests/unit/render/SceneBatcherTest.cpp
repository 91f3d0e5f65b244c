// The batcher's frame lists: static geometry merges after its first frame
// and follows what happens to its objects (a branch switched off, one piece
// switched off or moved), moving objects stay items, and culling drops only
// what lies wholly outside the view or beyond the fog.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

#include "platform/Material.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "render/SceneBatcher.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

constexpr float kAspect = 16.0f / 9.0f;

// A camera at the origin looking along +z; a level root of three static
// cubes in front of it; a truck (rigid body) with a cube on it.
const char* kStreet = R"({
  "materials": {"wall": {"color": [0.5, 0.4, 0.3, 1]}, "roof": {"color": [0.7, 0.1, 0.1, 1]},
                "glass": {"color": [0.6, 0.8, 1, 0.5]}},
  "objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Levels", "children": [
      {"name": "L1", "children": [
        {"name": "House", "position": [0, 0, 10], "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["wall"]}],
         "children": [{"name": "Roof", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "mesh": "cone", "materials": ["roof"]}]}]},
        {"name": "Shed", "position": [3, 0, 12], "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["wall"]}]},
        {"name": "Window", "position": [0, 0, 9.4], "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["glass"]}]}]}]},
    {"name": "Truck", "position": [-2, 0, 8], "components": [{"type": "RigidBody", "isKinematic": true}],
     "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["roof"]}]}]}
  ]})";

size_t trianglesOf(const MeshKind kind) { return makeMesh(kind).indices.size() / 3; }

struct Frame {
  explicit Frame(TestWorld& w) : w(w) {}
  const DrawList& next() {
    batcher.collect(w.engine().liveComponents(), w.engine().liveVersion(), w.engine().mainCamera(), kAspect, list);
    return list;
  }
  size_t mergedTriangles() const {
    size_t n = 0;
    for (const BatchItem& b : list.batches) n += b.mesh->triangles;
    return n;
  }
  TestWorld& w;
  SceneBatcher batcher;
  DrawList list;
};

TEST(SceneBatcher, StaticGeometryMergesAfterItsFirstFrameAndMovingObjectsStayItems) {
  TestWorld w;
  w.loadJson("S", kStreet);
  Frame f(w);
  EXPECT_EQ(f.next().items.size(), 5u);  // seen for the first time: drawn on their own
  EXPECT_TRUE(f.list.batches.empty());
  f.next();
  // House, roof and shed in one batch; the see-through window and the truck's
  // body (it has a rigid body) stay items, the window last.
  ASSERT_EQ(f.list.batches.size(), 1u);
  EXPECT_EQ(f.mergedTriangles(), 2 * trianglesOf(MeshKind::Cube) + trianglesOf(MeshKind::Cone));
  ASSERT_EQ(f.list.items.size(), 2u);
  EXPECT_EQ(Vec3(f.list.items[0].model[3]), Vec3(-2, 0, 8));
  EXPECT_LT(f.list.items[1].color.a, 1.0f);
  EXPECT_EQ(f.batcher.counts().mergedRenderers, 3);
  // Frame after frame the same merged mesh is handed out.
  const MergedMesh* mesh = f.list.batches[0].mesh.get();
  f.next();
  EXPECT_EQ(f.list.batches[0].mesh.get(), mesh);
}

TEST(SceneBatcher, ALevelRootSwitchedOffTakesItsMergedMeshesOutOfTheFrame) {
  TestWorld w;
  w.loadJson("S", kStreet);
  Frame f(w);
  f.next();
  f.next();
  ASSERT_EQ(f.list.batches.size(), 1u);
  const MergedMesh* mesh = f.list.batches[0].mesh.get();
  w.at("/Levels/L1").setActive(false);
  f.next();
  EXPECT_TRUE(f.list.batches.empty());
  ASSERT_EQ(f.list.items.size(), 1u);  // the truck alone
  w.at("/Levels/L1").setActive(true);
  f.next();
  ASSERT_EQ(f.list.batches.size(), 1u);
  EXPECT_EQ(f.list.batches[0].mesh.get(), mesh) << "the level's batch comes back as it was";
}

TEST(SceneBatcher, APieceSwitchedOffOrMovedLeavesItsBatchAndTheRestStaysMerged) {
  struct Case {
    const char* name;
    void (*change)(TestWorld&);
    size_t items;  // after the change: truck, window and ...
  };
  const Case cases[] = {
      {"switched off", [](TestWorld& w) { w.at("/Levels/L1/Shed").setActive(false); }, 2},
      {"renderer disabled", [](TestWorld& w) { w.get<MeshRenderer>("/Levels/L1/Shed").setEnabled(false); }, 2},
      {"moved", [](TestWorld& w) { w.at("/Levels/L1/Shed").setPosition({5, 0, 12}); }, 3},
      {"parent moved", [](TestWorld& w) { w.at("/Levels").setPosition({0, 0, 1}); }, 5},
      {"given another material",
       [](TestWorld& w) {
         auto& shed = w.get<MeshRenderer>("/Levels/L1/Shed");
         shed.setMaterial(w.get<MeshRenderer>("/Levels/L1/House/Roof").material());
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    w.loadJson("S", kStreet);
    Frame f(w);
    f.next();
    f.next();
    c.change(w);
    f.next();
    EXPECT_EQ(f.list.items.size(), c.items);
    size_t merged = f.list.batches.empty() ? 0 : f.mergedTriangles();
    size_t expected = c.items == 5 ? 0 : trianglesOf(MeshKind::Cube) + trianglesOf(MeshKind::Cone);
    EXPECT_EQ(merged, expected);
    if (std::string(c.name) == "moved") {
      bool atNewPlace = false;
      for (const DrawItem& item : f.list.items) atNewPlace |= Vec3(item.model[3]) == Vec3(5, 0, 12);
      EXPECT_TRUE(atNewPlace);
    }
    // It stays out: switched back on, it draws on its own.
    w.at("/Levels/L1/Shed").setActive(true);
    w.get<MeshRenderer>("/Levels/L1/Shed").setEnabled(true);
    f.next();
    f.next();
    EXPECT_EQ(f.list.items.size(), c.items == 2 ? 3u : c.items);
  }
}

TEST(SceneBatcher, CullingDropsOnlyWhatIsWhollyOutOfViewOrBeyondTheFog) {
  TestWorld w;
  w.loadJson("S", R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "farClip": 200}]},
    {"name": "Ahead", "position": [0, 0, 10], "components": [{"type": "MeshRenderer", "mesh": "sphere"}]},
    {"name": "Behind", "position": [0, 0, -10], "components": [{"type": "MeshRenderer", "mesh": "sphere"}]},
    {"name": "FarLeft", "position": [-50, 0, 10], "components": [{"type": "MeshRenderer", "mesh": "sphere"}]},
    {"name": "EdgeOfView", "position": [-10.6, 0, 10], "components": [{"type": "MeshRenderer", "mesh": "sphere"}]},
    {"name": "BeyondFog", "position": [0, 0, 260], "components": [{"type": "MeshRenderer", "mesh": "sphere"}]},
    {"name": "BigBeyondFog", "position": [0, 0, 260], "scale": [200, 200, 200],
     "components": [{"type": "MeshRenderer", "mesh": "sphere"}]}
  ]})");
  Frame f(w);
  f.batcher.options.merge = false;
  f.next();
  // The edge sphere's centre is just outside the view; its body reaches in.
  EXPECT_EQ(f.list.items.size(), 3u) << "ahead, the edge one and the big far one";
  EXPECT_EQ(f.batcher.counts().culledItems, 3);
  f.batcher.options.cull = false;
  f.next();
  EXPECT_EQ(f.list.items.size(), 6u);
}

// With nothing merged, the batcher keeps each renderer's placement between
// frames: what moves (itself, or a parent above it), takes another mesh or
// another material shows so in the very next frame, as a list collected
// afresh has it.
TEST(SceneBatcher, AnItemOnItsOwnFollowsItsObjectMeshAndMaterialFromFrameToFrame) {
  TestWorld w;
  w.loadJson("S", kStreet);
  Frame f(w);
  f.batcher.options.merge = false;
  f.batcher.options.cull = false;
  auto key = [](const DrawItem& d) {
    return std::make_tuple(static_cast<int>(d.mesh), d.model[3].x, d.model[3].y, d.model[3].z, d.color.r, d.color.a);
  };
  auto expectFresh = [&](const char* what) {
    SCOPED_TRACE(what);
    std::vector<DrawItem> kept = f.next().items;
    std::vector<DrawItem> fresh = collectDrawList(w.engine().liveComponents(), w.engine().mainCamera()).items;
    auto order = [&](const DrawItem& a, const DrawItem& b) { return key(a) < key(b); };
    std::sort(kept.begin(), kept.end(), order);
    std::sort(fresh.begin(), fresh.end(), order);
    ASSERT_EQ(kept.size(), fresh.size());
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(key(kept[i]), key(fresh[i])) << i;
      EXPECT_EQ(kept[i].model, fresh[i].model) << i;
      EXPECT_EQ(kept[i].emission, fresh[i].emission) << i;
    }
  };
  expectFresh("first frame");
  w.at("/Levels/L1").setPosition(Vec3(0.0f, 0.5f, 4.0f));
  expectFresh("the level's root moved: every piece under it");
  w.at("/Levels/L1/House/Roof").setLocalScale(Vec3(2.0f, 1.0f, 2.0f));
  expectFresh("the roof widened");
  w.get<MeshRenderer>("/Levels/L1/Shed").mesh = "sphere";
  expectFresh("the shed another shape");
  auto lamp = std::make_shared<Material>();
  lamp->color = Vec4(1.0f, 0.9f, 0.2f, 1.0f);
  lamp->emission = 0.8f;
  w.get<MeshRenderer>("/Levels/L1/Window").setMaterial(lamp);
  expectFresh("the window lit");
  w.at("/Truck").setPosition(Vec3(-2.0f, 0.0f, 20.0f));
  expectFresh("the truck drove on");
  expectFresh("a frame with nothing changed");
}

}  // namespace
}  // namespace snow::test

namespace snow::test {
namespace {

// A unit sphere (radius 0.5 world units) straight ahead at a distance, with
// the camera's 60 degree field over 720 lines: 0.5 units span 0.5 * 623.5 /
// distance pixels in radius.
std::string sphereAt(float distance, bool moving) {
  std::string body = moving ? R"(, {"type": "RigidBody", "isKinematic": true})" : "";
  return R"({"materials": {"snow": {"color": [0.9, 0.9, 0.95, 1]}}, "objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Props", "children": [{"name": "Ball", "position": [0, 0, )" +
         std::to_string(distance) + R"(], "components": [{"type": "MeshRenderer", "mesh": "sphere", "materials": ["snow"]})" +
         body + "]}]}]}";
}

TEST(SceneBatcher, RoundShapesTakeTheDetailTheirSizeOnScreenNeedsMovingOrMerged) {
  struct Case {
    float distance;
    float bias;
    int detail;
  };
  // 0.5 * 623.5 / d pixels (a merged one measured from its nearest point,
  // half a unit nearer) against the radii up to which each detail's outline
  // holds: 70.1, 31.2, 17.6 and 7.9 px. 31.2 px merged at d = 10.5 (just
  // under 31.23: 16 segments), 7.7 px merged at d = 41 (under 7.88: 8
  // segments); low quality (bias 2) twice as soon.
  const Case cases[] = {{3.0f, 1.0f, 0},  {6.0f, 1.0f, 1},  {9.0f, 1.0f, 1},  {10.5f, 1.0f, 2},
                        {15.0f, 1.0f, 2}, {19.0f, 1.0f, 3}, {38.0f, 1.0f, 3}, {41.0f, 1.0f, 4},
                        {6.0f, 2.0f, 2},  {21.0f, 2.0f, 4}, {1.0f, 2.0f, 0}};
  for (const Case& c : cases) {
    for (bool moving : {true, false}) {
      SCOPED_TRACE("distance " + std::to_string(c.distance) + " bias " + std::to_string(c.bias) +
                   (moving ? " item" : " merged"));
      TestWorld w;
      w.loadJson("S", sphereAt(c.distance, moving));
      Frame f(w);
      f.batcher.options.detailBias = c.bias;
      f.next();
      f.next();
      if (moving) {
        ASSERT_EQ(f.list.items.size(), 1u);
        EXPECT_EQ(f.list.items[0].detail, c.detail);
      } else {
        ASSERT_EQ(f.list.batches.size(), 1u);
        EXPECT_EQ(f.list.batches[0].detail, c.detail);
        // The merged mesh holds every detail, each with fewer triangles.
        const MergedMesh& m = *f.list.batches[0].mesh;
        EXPECT_EQ(m.indexCount[0] / 3, trianglesOf(MeshKind::Sphere));
        for (int d = 1; d < kMeshDetailCount; ++d) {
          EXPECT_EQ(m.indexCount[d] / 3, makeMesh(MeshKind::Sphere, d).indices.size() / 3);
          EXPECT_LT(m.indexCount[d], m.indexCount[d - 1]);
        }
      }
      // Off, everything keeps its full detail.
      f.batcher.options.detail = false;
      f.next();
      EXPECT_EQ(moving ? f.list.items[0].detail : f.list.batches[0].detail, 0);
    }
  }
}

TEST(SceneBatcher, AShorterDrawDistanceBringsTheFogInAndCullsWhatLiesBeyondIt) {
  TestWorld w;
  w.loadJson("S", sphereAt(250.0f, true));
  Frame f(w);
  f.next();
  ASSERT_EQ(f.list.items.size(), 1u);  // inside the fog's 320 units
  const FogSetup full = f.list.fog;
  f.batcher.options.drawDistance = 0.6f;
  f.next();
  EXPECT_FLOAT_EQ(f.list.fog.end, full.end * 0.6f);
  EXPECT_FLOAT_EQ(f.list.fog.start, full.start * 0.6f);
  EXPECT_TRUE(f.list.items.empty()) << "250 units lie beyond the fog's new end";
}

}  // namespace
}  // namespace snow::test
