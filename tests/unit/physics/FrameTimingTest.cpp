// Physics against the display's frame timing: a slow device keeps its world
// and its clock together, and moving bodies are drawn between their last two
// steps so they move on every frame whatever the refresh rate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/PhysicsBullet.h"
#include "platform/Physics.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

const char* kFallingBox = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [20, 1, 20]}]},
  {"name": "Box", "position": [0, 20, 0], "components": [{"type": "Collider"}, {"type": "RigidBody", "mass": 1}]}
]})";

// A box falls for one second of game time at 60 frames a second and at 10:
// it falls as far, and the game clock reads the same.
TEST(FrameTimingTest, TenFramesASecondFallAsFarAsSixtyInTheSameGameTime) {
  struct Case {
    double frameSeconds;
    int frames;
  };
  const Case cases[] = {{1.0 / 60.0, 60}, {0.1, 10}, {0.05, 20}};
  std::vector<float> fallen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameSeconds);
    TestWorld w;
    PhysicsBullet physics{w.engine()};
    w.loadJson("P", kFallingBox);
    physics.attach();
    double t0 = w.engine().clock().time();
    for (int i = 0; i < c.frames; ++i) w.engine().frame(c.frameSeconds);
    EXPECT_NEAR(w.engine().clock().time() - t0, 1.0, 1e-6);
    fallen.push_back(20.0f - w.at("/Box").position().y);
  }
  EXPECT_GT(fallen[0], 4.8f);
  for (float f : fallen) EXPECT_NEAR(f, fallen[0], 1e-4f);
}

const char* kRollingBox = R"({"objects": [
  {"name": "Box", "position": [0, 0, 0],
   "components": [{"type": "Collider"}, {"type": "RigidBody", "mass": 1, "useGravity": false}]}
]})";

// A body gliding at 6 m/s, shown at 60, 90 and 144 Hz and at jittery frame
// times: the pose the presenter sees moves forward on every frame, by about
// what the frame's time carries it, and the simulation gets its own pose back.
TEST(FrameTimingTest, EveryDrawnFrameShowsTheBodyMovedOnAtAnyRefreshRate) {
  struct Case {
    const char* name;
    std::vector<double> frames;
  };
  const Case cases[] = {
      {"60 Hz", {1.0 / 60.0}},
      {"90 Hz", {1.0 / 90.0}},
      {"144 Hz", {1.0 / 144.0}},
      {"jittered", {0.004, 0.021, 0.013, 0.009, 0.03, 0.007}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    PhysicsBullet physics{w.engine()};
    w.loadJson("P", kRollingBox);
    physics.attach();
    SceneObject& box = w.at("/Box");
    w.get<RigidBody>("/Box").setVelocity(Vec3(0.0f, 0.0f, 6.0f));
    w.step(3);
    std::vector<float> drawn;
    bool restored = true;
    float simulated = 0.0f;
    w.engine().present = [&] { drawn.push_back(box.position().z); };
    for (int i = 0; i < 200; ++i) {
      w.engine().frame(c.frames[i % c.frames.size()]);
      simulated = box.position().z;
      // Drawn behind the simulation by less than a step, never ahead of it.
      if (drawn.back() > simulated + 1e-4f || drawn.back() < simulated - 6.0f / 60.0f - 1e-3f) restored = false;
    }
    EXPECT_TRUE(restored);
    int still = 0;
    for (size_t i = 1; i < drawn.size(); ++i) {
      float moved = drawn[i] - drawn[i - 1];
      float expected = 6.0f * static_cast<float>(c.frames[i % c.frames.size()]);
      if (moved < 1e-4f) ++still;
      EXPECT_NEAR(moved, expected, 0.02f) << "frame " << i;
    }
    EXPECT_EQ(still, 0);
  }
}

}  // namespace
}  // namespace snow::test
