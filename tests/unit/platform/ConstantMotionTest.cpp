// The constant-motion component: fixed rates per scaled second, in the
// object's own axes or the world's, only while enabled.
#include <gtest/gtest.h>

#include "platform/ConstantMotion.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

const char* kMovers = R"({"objects": [
  {"name": "Local", "rotation": [0, 90, 0], "components": [
     {"type": "ConstantMotion", "velocity": [0, 0, 2], "angularVelocity": [0, 45, 0]}]},
  {"name": "World", "rotation": [0, 90, 0], "components": [
     {"type": "ConstantMotion", "velocity": [0, 0, 2], "angularVelocity": [0, 45, 0], "localSpace": false}]},
  {"name": "Still", "components": [{"type": "ConstantMotion", "enabled": false, "velocity": [1, 0, 0]}]}
]})";

TEST(ConstantMotionTest, MovesAlongOwnOrWorldAxesAtFixedRates) {
  TestWorld w;
  w.loadJson("M", kMovers);
  w.step();  // first update
  SceneObject& world = w.at("/World");
  Vec3 start = world.position();
  w.run(1.0);
  // World space: straight along world z, 2 units a second, turning 45 a second.
  EXPECT_NEAR(world.position().x - start.x, 0.0f, 1e-3f);
  EXPECT_NEAR(world.position().z - start.z, 2.0f, 1e-3f);
  EXPECT_NEAR(world.eulerAngles().y, 90.0f + 45.0f * 61 / 60, 1e-2f);
  // Own axes: starts facing +x, so it moves mostly along x while it turns.
  SceneObject& local = w.at("/Local");
  EXPECT_GT(local.position().x, 1.5f);
  EXPECT_NEAR(local.eulerAngles().y, 90.0f + 45.0f * 61 / 60, 1e-2f);
}

TEST(ConstantMotionTest, StandsStillWhileDisabledOrWhileTimeIsFrozen) {
  TestWorld w;
  w.loadJson("M", kMovers);
  w.run(1.0);
  EXPECT_EQ(w.at("/Still").position(), Vec3(0.0f));
  w.get<ConstantMotion>("/Still").setEnabled(true);
  w.run(1.0);
  EXPECT_NEAR(w.at("/Still").position().x, 1.0f, 1e-3f);

  w.engine().clock().setTimeScale(0.0);
  Vec3 frozen = w.at("/World").position();
  w.run(1.0);
  EXPECT_EQ(w.at("/World").position(), frozen);
}

}  // namespace
}  // namespace snow::test
