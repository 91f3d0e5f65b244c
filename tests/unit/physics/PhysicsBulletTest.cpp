#include <gtest/gtest.h>

#include "physics/CharacterController.h"
#include "physics/PhysicsBullet.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// Counts the physics events that reach its object.
struct Events : Behaviour {
  static void describe(TypeBuilder<Events>&) {}
  void onTriggerEnter(SceneObject& other) override { log.push_back("enter:" + other.name()); }
  void onTriggerExit(SceneObject& other) override { log.push_back("exit:" + other.name()); }
  void onContactBegin(SceneObject& other) override { log.push_back("contact:" + other.name()); }
  void onParticleCollision(SceneObject& other) override { log.push_back("particle:" + other.name()); }
  std::vector<std::string> log;
  size_t count(const std::string& e) const { return static_cast<size_t>(std::count(log.begin(), log.end(), e)); }
};

void registerEvents(TypeRegistry& t) { t.add<Events>("Events"); }

class PhysicsBulletTest : public ::testing::Test {
 protected:
  void load(const std::string& json) {
    w.loadJson("P", json);
    physics.attach();
  }
  TestWorld w{registerEvents};
  PhysicsBullet physics{w.engine()};
};

const char* kDropOntoFloor = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0],
   "components": [{"type": "Collider", "size": [20, 1, 20]}, {"type": "Events"}]},
  {"name": "Zone", "position": [0, 2, 0],
   "components": [{"type": "Collider", "size": [2, 1, 2], "isTrigger": true}, {"type": "Events"}]},
  {"name": "Box", "position": [0, 4, 0],
   "components": [{"type": "Collider"}, {"type": "RigidBody", "mass": 1}, {"type": "Events"}]}
]})";

TEST_F(PhysicsBulletTest, AFallingBodyEntersAndLeavesATriggerAndTouchesTheFloorOnce) {
  load(kDropOntoFloor);
  w.run(3.0);
  auto& zone = w.get<Events>("/Zone");
  auto& box = w.get<Events>("/Box");
  auto& floor = w.get<Events>("/Floor");
  EXPECT_EQ(zone.count("enter:Box"), 1u);
  EXPECT_EQ(zone.count("exit:Box"), 1u);
  EXPECT_EQ(box.count("enter:Zone"), 1u);
  EXPECT_EQ(floor.count("contact:Box"), 1u);
  EXPECT_EQ(box.count("contact:Floor"), 1u);
  EXPECT_NEAR(w.at("/Box").position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsBulletTest, KinematicBodiesStayWhereTheirObjectIsAndFrozenTimeStopsPhysics) {
  load(kDropOntoFloor);
  w.get<RigidBody>("/Box").setKinematic(true);
  w.run(1.0);
  EXPECT_NEAR(w.at("/Box").position().y, 4.0f, 1e-4f);
  w.get<RigidBody>("/Box").setKinematic(false);
  w.engine().clock().setTimeScale(0.0);
  w.run(1.0);
  EXPECT_NEAR(w.at("/Box").position().y, 4.0f, 1e-4f);
  EXPECT_TRUE(w.get<Events>("/Zone").log.empty());
  w.engine().clock().setTimeScale(1.0);
  w.run(0.5);
  EXPECT_LT(w.at("/Box").position().y, 4.0f);
}

TEST_F(PhysicsBulletTest, ABodyPlacedByABehaviourIsTeleportedWithItsObject) {
  load(kDropOntoFloor);
  w.run(2.0);
  w.at("/Box").setPosition({5, 0.5f, 5});
  w.step();
  EXPECT_NEAR(w.at("/Box").position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(w.at("/Box").position().z, 5.0f, 1e-3f);
}

TEST_F(PhysicsBulletTest, DeactivatedCollidersLeaveTheSimulation) {
  load(kDropOntoFloor);
  w.step();
  EXPECT_EQ(physics.bodyCount(), 3u);
  w.at("/Zone").setActive(false);
  w.run(3.0);
  EXPECT_EQ(physics.bodyCount(), 2u);
  EXPECT_TRUE(w.get<Events>("/Box").log.size() == 1u);  // only the floor contact
}

// A restart loads the scene again: the old scene's bodies go, and every
// collider of the new one (which may reuse a freed one's memory) gets its own
// body, falls and reports its events.
TEST_F(PhysicsBulletTest, ALoadedSceneReplacesTheBodiesOfTheOldOne) {
  load(kDropOntoFloor);
  w.run(3.0);
  for (int reload = 0; reload < 3; ++reload) {
    SCOPED_TRACE(reload);
    w.loadJson("P", kDropOntoFloor);
    w.step();
    EXPECT_EQ(physics.bodyCount(), 3u);
    w.run(3.0);
    EXPECT_EQ(w.get<Events>("/Zone").count("enter:Box"), 1u);
    EXPECT_NEAR(w.at("/Box").position().y, 0.5f, 0.05f);
  }
}

TEST_F(PhysicsBulletTest, AWaterJetReportsParticleCollisionsAtItsRateToWhatItHits) {
  load(R"({"objects": [
    {"name": "Fire", "position": [0, 0, 5],
     "components": [{"type": "Collider", "size": [2, 2, 2]}, {"type": "Events"}]},
    {"name": "Jet", "components": [{"type": "WaterJet", "rate": 30, "range": 10}]}
  ]})");
  w.run(1.0);
  size_t reports = w.get<Events>("/Fire").count("particle:Jet");
  EXPECT_GE(reports, 29u);
  EXPECT_LE(reports, 31u);
  // Turned away: no more reports.
  w.at("/Jet").setEulerAngles({0, 180, 0});
  w.run(1.0);
  EXPECT_EQ(w.get<Events>("/Fire").count("particle:Jet"), reports);
}

}  // namespace
}  // namespace snow::test

namespace snow::test {
namespace {

const char* kTruckOnFloor = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [200, 1, 200]}]},
  {"name": "Truck", "position": [0, 0.6, 0],
   "components": [{"type": "Collider", "size": [2, 1, 4]}, {"type": "RigidBody", "mass": 800, "freezeRotation": false},
                  {"type": "TruckController"}]}
]})";

TEST_F(PhysicsBulletTest, TheTruckDrivesForwardUnderThrottleAndTurnsRightWithPositiveSteer) {
  load(kTruckOnFloor);
  w.run(0.5);
  w.engine().input().setAxis("Vertical", 1.0f);
  w.run(2.0);
  Vec3 p = w.at("/Truck").position();
  EXPECT_GT(p.z, 5.0f);
  EXPECT_NEAR(p.x, 0.0f, 0.2f);
  w.engine().input().setAxis("Horizontal", 1.0f);
  w.run(1.0);
  // Positive yaw turns forward toward +x.
  EXPECT_GT(w.at("/Truck").forward().x, 0.3f);
}

TEST_F(PhysicsBulletTest, AKinematicTruckIgnoresTheThrottle) {
  load(kTruckOnFloor);
  w.run(0.5);
  w.get<RigidBody>("/Truck").setKinematic(true);
  Vec3 before = w.at("/Truck").position();
  w.engine().input().setAxis("Vertical", 1.0f);
  w.run(1.0);
  EXPECT_NEAR(glm::length(w.at("/Truck").position() - before), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace snow::test


namespace snow::test {
namespace {

const char* kRobotOnFloor = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [200, 1, 200]}]},
  {"name": "Robot", "components": [
    {"type": "Collider", "shape": 2, "size": [0.5, 1.1, 0], "center": [0, 1.05, 0]},
    {"type": "RigidBody", "mass": 150, "freezeRotation": true},
    {"type": "Animator", "parameters": {"isPunching": false}},
    {"type": "CharacterController", "moveSpeed": 4, "turnRate": 90, "jumpSpeed": 6, "punchSeconds": 0.4}]}
]})";

TEST_F(PhysicsBulletTest, TheRobotWalksTurnsAndJumpsOnlyFromTheGround) {
  load(kRobotOnFloor);
  w.run(0.5);
  SceneObject& robot = w.at("/Robot");
  w.engine().input().setAxis("Vertical", 1.0f);
  w.run(1.0);
  EXPECT_NEAR(robot.position().z, 4.0f, 0.4f);
  w.engine().input().setAxis("Vertical", 0.0f);
  w.engine().input().setAxis("Horizontal", 1.0f);
  w.run(1.0);
  EXPECT_NEAR(robot.eulerAngles().y, 90.0f, 3.0f);  // positive input turns right
  w.engine().input().setAxis("Horizontal", 0.0f);

  auto& cc = w.get<CharacterController>("/Robot");
  cc.jump();
  w.run(0.3);
  float up = robot.position().y;
  EXPECT_GT(up, 1.0f);
  cc.jump();  // in the air: ignored
  w.run(0.2);
  EXPECT_LT(w.get<RigidBody>("/Robot").velocity.y, 4.0f);
  w.run(2.0);
  EXPECT_NEAR(robot.position().y, 0.0f, 0.05f);
}

TEST_F(PhysicsBulletTest, APunchHoldsIsPunchingForItsDurationAndAPressDuringItIsIgnored) {
  load(kRobotOnFloor);
  auto& cc = w.get<CharacterController>("/Robot");
  auto& anim = w.get<Animator>("/Robot");
  w.step();
  cc.punch();
  EXPECT_TRUE(anim.getBool("isPunching"));
  w.run(0.3);
  cc.punch();
  EXPECT_TRUE(anim.getBool("isPunching"));
  w.run(0.15);
  EXPECT_FALSE(anim.getBool("isPunching"));
  w.engine().input().setKey(Key::F, true);  // the key punches on the press only
  w.step();
  EXPECT_TRUE(anim.getBool("isPunching"));
  w.run(0.5);
  EXPECT_FALSE(anim.getBool("isPunching"));
}

}  // namespace
}  // namespace snow::test
