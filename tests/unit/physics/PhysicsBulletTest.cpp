#include <gtest/gtest.h>

#include "physics/CharacterController.h"
#include "physics/PhysicsBullet.h"
#include "physics/WaterDroplets.h"
#include "physics/WaterJet.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "engine/SceneLoader.h"
#include "platform/Physics.h"
#include "state/GameConstants.h"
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
  void onJointBreak(float force) override { breakForces.push_back(force); }
  std::vector<std::string> log;
  std::vector<float> breakForces;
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

// Bodies that are not dynamic meet only through triggers: a kinematic body
// its object carries (a traffic car on its loop) enters and leaves static and
// kinematic triggers, and a kinematic trigger hears static solids; two
// solids of which neither is dynamic never touch, and two colliders without
// a rigid body never meet. Events come in real physics, each pair once each
// way.
TEST_F(PhysicsBulletTest, KinematicBodiesEnterAndLeaveTriggersThatAreNotDynamic) {
  struct Case {
    const char* name;
    const char* mover;  // components of the object carried along x
    const char* other;  // components of the object it passes
    bool meets;
  };
  const char* kinematicSolid = R"({"type": "Collider"}, {"type": "RigidBody", "isKinematic": true})";
  const char* kinematicTrigger = R"({"type": "Collider", "isTrigger": true}, {"type": "RigidBody", "isKinematic": true})";
  const char* staticTrigger = R"({"type": "Collider", "size": [2, 2, 2], "isTrigger": true})";
  const char* staticSolid = R"({"type": "Collider", "size": [2, 2, 2]})";
  const char* plainTrigger = R"({"type": "Collider", "isTrigger": true})";
  const Case cases[] = {
      {"kinematic solid through a static trigger", kinematicSolid, staticTrigger, true},
      {"kinematic solid through a kinematic trigger", kinematicSolid,
       R"({"type": "Collider", "size": [2, 2, 2], "isTrigger": true}, {"type": "RigidBody", "isKinematic": true})",
       true},
      {"kinematic trigger over a static solid", kinematicTrigger, staticSolid, true},
      {"kinematic solid through a static solid", kinematicSolid, staticSolid, false},
      {"trigger without a body through a static solid", plainTrigger, staticSolid, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw{registerEvents};
    PhysicsBullet layer{tw.engine()};
    std::string json = std::string(R"({"objects": [
      {"name": "Mover", "position": [-6, 1, 0], "components": [)") + c.mover + R"(, {"type": "Events"}]},
      {"name": "Other", "position": [0, 1, 0], "components": [)" + c.other + R"(, {"type": "Events"}]}]})";
    tw.loadJson("P", json);
    layer.attach();
    SceneObject& mover = tw.at("/Mover");
    for (int frame = 0; frame < 120; ++frame) {  // 12 m in 2 s, through and out
      mover.setPosition(mover.position() + Vec3(0.1f, 0, 0));
      tw.step();
    }
    auto& seen = tw.get<Events>("/Other");
    auto& saw = tw.get<Events>("/Mover");
    if (c.meets) {
      EXPECT_EQ(seen.log, (std::vector<std::string>{"enter:Mover", "exit:Mover"}));
      EXPECT_EQ(saw.log, (std::vector<std::string>{"enter:Other", "exit:Other"}));
    } else {
      EXPECT_TRUE(seen.log.empty()) << seen.log.front();
      EXPECT_TRUE(saw.log.empty()) << saw.log.front();
    }
  }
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

TEST_F(PhysicsBulletTest, EveryDropletOfAJetAimedAtAFireReportsOnceAndAJetAimedAwayReportsNothing) {
  load(R"({"objects": [
    {"name": "Floor", "position": [0, -1.5, 0], "components": [{"type": "Collider", "size": [60, 1, 60]}, {"type": "Events"}]},
    {"name": "Fire", "position": [0, 0, 8],
     "components": [{"type": "Collider", "size": [3, 2, 2]}, {"type": "Events"}]},
    {"name": "Jet", "components": [{"type": "WaterJet", "rate": 30, "range": 10}]}
  ]})");
  w.run(2.0);
  size_t inFlight = physics.droplets().live().size();
  EXPECT_GT(inFlight, 3u) << "water takes its time to get there";
  w.at("/Jet").setActive(false);
  w.run(2.0);
  EXPECT_EQ(physics.droplets().live().size(), 0u);
  // Two seconds at 30 a second, every one on the fire, none past it.
  size_t reports = w.get<Events>("/Fire").count("particle:Jet");
  EXPECT_GE(reports, 59u);
  EXPECT_LE(reports, 61u);
  EXPECT_EQ(w.get<Events>("/Floor").count("particle:Jet"), 0u);
  // Turned away: the water lands on the floor, the fire hears nothing.
  w.at("/Jet").setEulerAngles({0, 180, 0});
  w.at("/Jet").setActive(true);
  w.run(2.0);
  EXPECT_EQ(w.get<Events>("/Fire").count("particle:Jet"), reports);
  EXPECT_GT(w.get<Events>("/Floor").count("particle:Jet"), 20u);
  // Aimed just past the fire's edge: still nothing.
  w.at("/Jet").setEulerAngles({0, 20, 0});
  w.run(2.0);
  EXPECT_EQ(w.get<Events>("/Fire").count("particle:Jet"), reports);
}

// The player aims the robot's jet with the look input (mouse, right stick,
// a drag): raised, the water reaches a wall 22 m out that the level aim falls
// short of; lowered all the way, it lands at the robot's feet. The aim stops
// at the jet's bounds however long the input is held.
TEST_F(PhysicsBulletTest, LookInputRaisesAndLowersTheRobotsWaterJet) {
  load(R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [80, 1, 80]}, {"type": "Events"}]},
    {"name": "Wall", "position": [0, 10, 22], "components": [{"type": "Collider", "size": [20, 20, 1]}, {"type": "Events"}]},
    {"name": "Robot", "components": [
      {"type": "Collider", "shape": 2, "size": [0.5, 1.1, 0], "center": [0, 1.05, 0]},
      {"type": "RigidBody", "mass": 150, "freezeRotation": true},
      {"type": "CharacterController", "aimSensitivity": 3}],
     "children": [{"name": "Shower", "position": [0.75, 1.45, 0.8],
                   "components": [{"type": "WaterJet", "rate": 30, "range": 10, "spread": 0}]}]}
  ]})");
  GameConstants::isRoboActive = false;
  auto& jet = w.get<WaterJet>("/Robot/Shower");
  auto& wall = w.get<Events>("/Wall");
  w.run(3.0);
  EXPECT_EQ(wall.count("particle:Shower"), 0u) << "at the level aim the water falls short";
  for (int i = 0; i < 30; ++i) {
    w.engine().input().setAxis("Mouse Y", 1.0f);  // held up for half a second
    w.step();
  }
  EXPECT_FLOAT_EQ(jet.elevation, jet.maxElevation);
  w.run(3.0);
  EXPECT_GT(wall.count("particle:Shower"), 40u) << "raised, it reaches the wall";
  size_t onWall = wall.count("particle:Shower");
  for (int i = 0; i < 60; ++i) {
    w.engine().input().setAxis("Mouse Y", -1.0f);
    w.step();
  }
  EXPECT_FLOAT_EQ(jet.elevation, jet.minElevation);
  w.run(1.0);
  onWall = wall.count("particle:Shower");
  w.run(2.0);
  EXPECT_EQ(wall.count("particle:Shower"), onWall) << "lowered, nothing reaches the wall";
}

TEST_F(PhysicsBulletTest, DropletsFlyAnArcAndPassThroughTriggers) {
  load(R"({"objects": [
    {"name": "Zone", "position": [0, 0, 4], "components": [{"type": "Collider", "size": [4, 4, 1], "isTrigger": true}, {"type": "Events"}]},
    {"name": "Wall", "position": [0, 0, 12], "components": [{"type": "Collider", "size": [10, 10, 1]}, {"type": "Events"}]},
    {"name": "Jet", "components": [{"type": "WaterJet", "rate": 60, "range": 12, "spread": 0}]}
  ]})");
  float highest = -1.0f;
  for (int i = 0; i < 30; ++i) {
    w.step();
    for (const Droplet& d : physics.droplets().live()) highest = std::max(highest, d.position.y);
  }
  // Tipped up 10 degrees: the arc rises about half a metre on a 12 m throw.
  EXPECT_GT(highest, 0.35f);
  EXPECT_LT(highest, 0.7f);
  w.run(1.0);
  EXPECT_EQ(w.get<Events>("/Zone").count("particle:Jet"), 0u);
  EXPECT_GT(w.get<Events>("/Wall").count("particle:Jet"), 50u);
}

// Static colliders are handed to Bullet when they come to life and again
// only when their object (or a parent) moves; kinematic bodies when moved.
const char* kZoneAndBall = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [40, 1, 40]}]},
  {"name": "Holder", "children": [
    {"name": "Zone", "position": [0, 2, 0],
     "components": [{"type": "Collider", "size": [2, 1, 2], "isTrigger": true}, {"type": "Events"}]}]},
  {"name": "Ball", "position": [10, 6, 0],
   "components": [{"type": "Collider", "shape": 1, "size": [0.5, 0, 0]}, {"type": "RigidBody", "mass": 1,
                   "isKinematic": true}, {"type": "Events"}]},
  {"name": "Crate", "position": [-10, 0.5, 0],
   "components": [{"type": "Collider"}, {"type": "RigidBody", "mass": 1}, {"type": "Events"}]}
]})";

TEST_F(PhysicsBulletTest, AStaticTriggerLeftAloneForSecondsStillCatchesAFallingBody) {
  load(kZoneAndBall);
  w.at("/Ball").setPosition({0, 6, 0});
  w.run(2.0);  // the zone has stood still since its first step
  EXPECT_TRUE(w.get<Events>("/Holder/Zone").log.empty());
  w.get<RigidBody>("/Ball").setKinematic(false);
  w.run(2.0);
  EXPECT_EQ(w.get<Events>("/Holder/Zone").count("enter:Ball"), 1u);
  EXPECT_EQ(w.get<Events>("/Holder/Zone").count("exit:Ball"), 1u);
}

TEST_F(PhysicsBulletTest, AStaticTriggerWhoseParentMovesCatchesBodiesAtItsNewPlaceOnly) {
  load(kZoneAndBall);
  w.run(1.0);
  w.at("/Holder").setPosition({10, 0, 0});  // the zone now stands under the ball
  w.step();
  w.get<RigidBody>("/Ball").setKinematic(false);
  w.run(2.0);
  EXPECT_EQ(w.get<Events>("/Holder/Zone").count("enter:Ball"), 1u);
  // Back where it was: a ball dropped there passes the old place untouched.
  w.at("/Holder").setPosition({0, 0, 0});
  w.at("/Ball").setPosition({10, 6, 0});
  w.run(2.0);
  EXPECT_EQ(w.get<Events>("/Holder/Zone").count("enter:Ball"), 1u);
}

TEST_F(PhysicsBulletTest, AKinematicBodyMovedByItsObjectMeetsWhatItIsMovedOnto) {
  load(kZoneAndBall);
  w.run(1.0);
  auto& crate = w.get<Events>("/Crate");
  EXPECT_EQ(crate.count("contact:Ball"), 0u);
  w.at("/Ball").setPosition({-10, 1.2f, 0});  // onto the resting crate
  w.step(2);
  EXPECT_EQ(crate.count("contact:Ball"), 1u);
  EXPECT_NEAR(w.at("/Ball").position().y, 1.2f, 1e-4f);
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
  EXPECT_GT(p.z, 2.5f);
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
    {"type": "CharacterController", "moveSpeed": 4, "turnRate": 90, "jumpSpeed": 6, "punchSeconds": 0.4},
    {"type": "AudioSource", "clip": "footstep"}, {"type": "AudioSource", "clip": "punch"}]}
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

// The gameplay robot (its controller's own speeds) walks into one of the
// ice rocks across level 1's road, a sphere of radius 0.75 with its centre
// 0.525 above the road, and jumps where it stands, as a player does there.
const char* kRobotAtARock = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [200, 1, 200]}]},
  {"name": "Rock", "position": [0, 0.525, 3], "components": [{"type": "Collider", "shape": 1, "size": [0.75, 0, 0]}]},
  {"name": "Robot", "components": [
    {"type": "Collider", "shape": 2, "size": [0.5, 1.1, 0], "center": [0, 1.05, 0]},
    {"type": "RigidBody", "mass": 150, "freezeRotation": true},
    {"type": "CharacterController"}]}
]})";

TEST_F(PhysicsBulletTest, TheRobotPressedAgainstARockJumpsOverItAndWalksOn) {
  load(kRobotAtARock);
  SceneObject& robot = w.at("/Robot");
  w.run(0.5);
  w.engine().input().setAxis("Vertical", 1.0f);
  w.run(1.5);
  ASSERT_LT(robot.position().z, 2.0f);  // held at the foot of the rock
  w.engine().input().setKey(Key::Space, true);
  w.run(0.4);
  EXPECT_GT(robot.position().y, 1.2f);  // as high as a jump in the open gets by then
  w.run(1.5);
  EXPECT_GT(robot.position().z, 4.0f);  // over it and on along the road
  EXPECT_NEAR(robot.position().y, 0.0f, 0.05f);
}

// A player taps Space at the top of every jump, where the robot hangs with
// hardly any vertical speed: only the jump from the ground lifts it, and
// after landing it jumps as high again.
TEST_F(PhysicsBulletTest, JumpPressesAtTheTopOfAJumpGainNothing) {
  load(kRobotOnFloor);
  SceneObject& robot = w.at("/Robot");
  auto& body = w.get<RigidBody>("/Robot");
  w.run(0.5);
  auto press = [&] {
    w.engine().input().setKey(Key::Space, true);
    w.step();
    w.engine().input().setKey(Key::Space, false);
  };
  // One jump from the ground, then two seconds in which Space is tapped
  // whenever the robot tops out (up to `apexPresses` times).
  auto highestOfJump = [&](int apexPresses) {
    press();
    float top = 0.0f;
    float lastVy = body.velocity.y;
    int presses = 0;
    for (int i = 0; i < 120; ++i) {
      float vy = body.velocity.y;
      if (lastVy > 0.0f && vy <= 0.0f && presses < apexPresses) {
        press();
        ++presses;
      } else {
        w.step();
      }
      lastVy = vy;
      top = std::max(top, robot.position().y);
    }
    w.run(1.0);
    return top;
  };
  float single = highestOfJump(0);
  EXPECT_GT(single, 1.5f);
  float tapped = highestOfJump(6);
  EXPECT_NEAR(tapped, single, 0.05f) << "apex presses lift the robot no higher";
  EXPECT_NEAR(robot.position().y, 0.0f, 0.05f);
  EXPECT_NEAR(highestOfJump(0), single, 0.05f) << "back on the ground it jumps again";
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

namespace snow::test {
namespace {

using JointTest = PhysicsBulletTest;

// A 10 kg sign hung by its top edge from the world, 3 m above a floor; its
// weight is about 98 N. `joint` holds the Joint's extra fields.
std::string hungSign(const std::string& joint) {
  return R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [40, 1, 40]}]},
    {"name": "Sign", "position": [0, 3, 0],
     "components": [{"type": "Collider", "size": [2, 1, 0.2]}, {"type": "RigidBody", "mass": 10},
                    {"type": "Joint", "anchor": [0, 0.5, 0])" + joint + R"(}, {"type": "Events"}]}
  ]})";
}

TEST_F(JointTest, AJointHoldsItsBodyUpOrBreaksOnceUnderItsWeight) {
  struct Row {
    const char* name;
    std::string joint;
    bool breaks;
  };
  const Row rows[] = {
      {"unbreakable", "", false},
      {"stronger than the weight", R"(, "breakForce": 500)", false},
      {"weaker than the weight", R"(, "breakForce": 50)", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    load(hungSign(r.joint));
    w.run(2.0);
    auto& breaks = w.get<Events>("/Sign");
    if (r.breaks) {
      ASSERT_EQ(breaks.breakForces.size(), 1u);
      EXPECT_GE(breaks.breakForces[0], 50.0f);
      EXPECT_TRUE(w.get<Joint>("/Sign").isBroken());
      EXPECT_EQ(physics.jointCount(), 0u);
      EXPECT_NEAR(w.at("/Sign").position().y, 0.5f, 0.1f);  // fell onto the floor, lying flat
    } else {
      EXPECT_TRUE(breaks.breakForces.empty());
      EXPECT_EQ(physics.jointCount(), 1u);
      EXPECT_NEAR(w.at("/Sign").position().y, 3.0f, 0.05f);
    }
  }
}

TEST_F(JointTest, AHeavyBodyKnockingAHungPropBreaksItsJointButNotAStrongOne) {
  for (float breakForce : {2000.0f, 1e7f}) {
    SCOPED_TRACE(breakForce);
    load(hungSign(R"(, "breakForce": )" + std::to_string(breakForce)) + "");
    w.run(0.5);
    // A 900 kg block slides into the sign at 10 m/s.
    SceneObject& block = w.engine().createObject("Block");
    block.setPosition({-6, 3, 0});
    block.addComponent<Collider>()->size = Vec3(1.0f);
    auto& body = *block.addComponent<RigidBody>();
    body.mass = 900;
    body.useGravity = false;
    body.setVelocity({10, 0, 0});
    w.run(1.5);
    auto& breaks = w.get<Events>("/Sign");
    if (breakForce < 1e6f) {
      ASSERT_EQ(breaks.breakForces.size(), 1u);
      EXPECT_GE(breaks.breakForces[0], breakForce);
    } else {
      EXPECT_TRUE(breaks.breakForces.empty());
    }
  }
}

TEST_F(JointTest, AJointHoldsItsBodyToTheConnectedBodyAtTheAnchor) {
  // A two-link chain: the top link hangs from the world, the bottom one from
  // the top link's lower end.
  load(R"({"objects": [
    {"name": "Top", "position": [0, 6, 0],
     "components": [{"type": "Collider", "size": [0.2, 1, 0.2]}, {"type": "RigidBody", "mass": 2},
                    {"type": "Joint", "anchor": [0, 0.5, 0]}]},
    {"name": "Bottom", "position": [0, 5, 0],
     "components": [{"type": "Collider", "size": [0.2, 1, 0.2]}, {"type": "RigidBody", "mass": 2},
                    {"type": "Joint", "anchor": [0, 0.5, 0], "connectedBody": "/Top"}, {"type": "Events"}]}
  ]})");
  w.at("/Bottom").getComponent<RigidBody>()->setVelocity({3, 0, 0});  // set it swinging
  w.run(2.0);
  Vec3 topEnd = w.at("/Top").position() - w.at("/Top").up() * 0.5f;
  Vec3 bottomAnchor = w.at("/Bottom").position() + w.at("/Bottom").up() * 0.5f;
  EXPECT_LT(glm::length(topEnd - bottomAnchor), 0.05f);
  EXPECT_GT(w.at("/Bottom").position().y, 3.5f);  // still hanging
  EXPECT_EQ(physics.jointCount(), 2u);
}

TEST_F(JointTest, JointsLeaveWithTheirBodiesAndComeBackWithThem) {
  load(hungSign(R"(, "breakForce": 500)"));
  w.run(0.5);
  EXPECT_EQ(physics.jointCount(), 1u);
  w.at("/Sign").setActive(false);
  w.step();
  EXPECT_EQ(physics.jointCount(), 0u);
  w.at("/Sign").setActive(true);
  w.run(1.0);
  EXPECT_EQ(physics.jointCount(), 1u);
  EXPECT_NEAR(w.at("/Sign").position().y, 3.0f, 0.05f);
  // A scene load drops the old joint and builds the new scene's.
  for (int reload = 0; reload < 3; ++reload) {
    w.loadJson("J", hungSign(R"(, "breakForce": 500)"));
    w.run(0.5);
    EXPECT_EQ(physics.jointCount(), 1u);
  }
}

TEST(JointRulesTest, ABrokenJointStopsTheLoadWithOneClearMessage) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"objects": [{"name": "J", "components": [{"type": "Collider"}, {"type": "Joint"}]}]})",
       "scene Bad.json: object /J: Joint: a joint needs a Collider and a RigidBody on its own object to hold"},
      {R"({"objects": [{"name": "J", "components": [{"type": "Collider"}, {"type": "RigidBody"},
          {"type": "Joint", "breakForce": 0}]}]})",
       "scene Bad.json: object /J: Joint: field breakForce: a joint needs a break force above 0 (leave it out for one "
       "that never breaks)"},
      {R"({"objects": [{"name": "Post"}, {"name": "J", "components": [{"type": "Collider"}, {"type": "RigidBody"},
          {"type": "Joint", "connectedBody": "/Post"}]}]})",
       "scene Bad.json: object /J: Joint: field connectedBody: /Post has no Collider and RigidBody to hold on to"},
      {R"({"objects": [{"name": "J", "components": [{"type": "Collider"}, {"type": "RigidBody"},
          {"type": "Joint", "connectedBody": "/J"}]}]})",
       "scene Bad.json: object /J: Joint: field connectedBody: a joint cannot hold its object to itself"},
  };
  for (const auto& [json, message] : cases) {
    SCOPED_TRACE(message);
    TestWorld w;
    try {
      w.loadJson("Bad", json);
      ADD_FAILURE() << "the scene loaded";
    } catch (const SceneError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
}  // namespace snow::test

namespace snow::test {
namespace {

TEST_F(PhysicsBulletTest, TheRobotSoundsAStepEveryStrideWhileWalkingAndAPunchOnEachPunch) {
  load(kRobotOnFloor);
  w.run(0.5);
  AudioSource* steps = nullptr;
  AudioSource* hit = nullptr;
  for (const auto& c : w.at("/Robot").components())
    if (auto* s = dynamic_cast<AudioSource*>(c.get())) (s->clip == "footstep" ? steps : hit) = s;
  ASSERT_TRUE(steps && hit);
  EXPECT_EQ(steps->playCount(), 0) << "standing still is quiet";
  w.engine().input().setAxis("Vertical", 1.0f);
  w.run(2.1);
  // One step at once, then one every stride (0.42 s): five in 2.1 s.
  EXPECT_GE(steps->playCount(), 5);
  EXPECT_LE(steps->playCount(), 6);
  w.engine().input().setAxis("Vertical", 0.0f);
  int walked = steps->playCount();
  w.run(1.0);
  EXPECT_EQ(steps->playCount(), walked);
  w.get<CharacterController>("/Robot").punch();
  w.get<CharacterController>("/Robot").punch();  // during the first: ignored
  EXPECT_EQ(hit->playCount(), 1);
  w.run(0.5);
  w.get<CharacterController>("/Robot").punch();
  EXPECT_EQ(hit->playCount(), 2);
}

}  // namespace
}  // namespace snow::test

namespace snow::test {
namespace {

// Droplets meet every kind of collider a scene has, and miss each one by a
// hand's breadth when aimed beside it.
TEST_F(PhysicsBulletTest, DropletsHitBoxesSpheresCapsulesTurnedAndOffsetShapesAndMissBesideThem) {
  struct Case {
    const char* shape;  // the collider's fields
  };
  const Case cases[] = {{R"("size": [1, 1, 1])"},
                        {R"("size": [1, 1, 1], "center": [0, 0.2, 0])"},
                        {R"("shape": 1, "size": [0.5, 0, 0])"},
                        {R"("shape": 2, "size": [0.5, 2, 0])"}};
  for (const Case& c : cases) {
    for (float beside : {0.0f, 1.2f}) {
      SCOPED_TRACE(std::string(c.shape) + (beside > 0 ? " aimed beside" : " aimed at"));
      TestWorld fresh{registerEvents};
      PhysicsBullet ph{fresh.engine()};
      fresh.loadJson("P", std::string(R"({"objects": [
        {"name": "Target", "position": [0, 0.45, 6], "rotation": [0, 30, 0],
         "components": [{"type": "Collider", )") + c.shape + R"(}, {"type": "Events"}]},
        {"name": "Jet", "position": [)" + std::to_string(beside) + R"(, 0, 0], "rotation": [-3, 0, 0],
         "components": [{"type": "WaterJet", "rate": 30, "range": 8, "spread": 0}]}]})");
      ph.attach();
      fresh.run(1.5);
      size_t reports = fresh.get<Events>("/Target").count("particle:Jet");
      if (beside > 0)
        EXPECT_EQ(reports, 0u);
      else
        EXPECT_GE(reports, 30u) << "all but the ones still in the air";
    }
  }
}

}  // namespace
}  // namespace snow::test
