// Traffic cars: stop while the player or another car is in front, drive on
// 6 s after any exit; every exit runs its own countdown.
#include <gtest/gtest.h>

#include "missions/Traffic.h"
#include "physics/PhysicsBullet.h"
#include "platform/ConstantMotion.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

const char* kRoad = R"({"objects": [
  {"name": "Car", "tag": "Enemy", "components": [
     {"type": "ConstantMotion", "velocity": [0, 0, 6]}, {"type": "Traffic"}],
   "children": [{"name": "Wheel", "components": [{"type": "ConstantMotion", "angularVelocity": [360, 0, 0]}]},
                {"name": "Spare", "active": false, "components": [{"type": "ConstantMotion"}]}]},
  {"name": "Truck", "tag": "Player"},
  {"name": "OtherCar", "tag": "Enemy"},
  {"name": "Dog"},
  {"name": "Parked", "components": [{"type": "ConstantMotion", "velocity": [0, 0, 6]}, {"type": "Traffic"}]}
]})";

struct Road {
  TestWorld w;
  Road() {
    w.loadJson("Road", kRoad);
    w.step();
  }
  bool moving() {
    float z = w.at("/Car").position().z;
    w.step();
    return w.at("/Car").position().z > z;
  }
  void enter(const char* other) { w.engine().raiseTriggerEnter(w.at("/Car"), w.at(other)); }
  void exit(const char* other) { w.engine().raiseTriggerExit(w.at("/Car"), w.at(other)); }
};

TEST(TrafficTest, StopsForThePlayerAndDrivesOnSixSecondsAfterItLeaves) {
  Road r;
  EXPECT_TRUE(r.moving());
  r.enter("/Truck");
  EXPECT_TRUE(r.w.log().contains("info: Traffic Other: Player"));
  EXPECT_FALSE(r.moving());
  EXPECT_FALSE(r.w.get<ConstantMotion>("/Car/Wheel").enabled());
  EXPECT_TRUE(r.w.get<ConstantMotion>("/Car/Spare").enabled());  // inactive children are left alone
  r.exit("/Truck");
  r.w.run(5.9);
  EXPECT_FALSE(r.moving());
  r.w.run(0.1);
  EXPECT_TRUE(r.moving());
  EXPECT_TRUE(r.w.get<ConstantMotion>("/Car/Wheel").enabled());
}

// Exits at 0 s and 2 s; another car stops it again at 6.5 s, and the second
// countdown still starts it at 8 s.
TEST(TrafficTest, OverlappingCountdownsEachRestartTheCar) {
  Road r;
  r.enter("/Truck");
  r.exit("/Truck");
  r.w.run(2.0);
  r.exit("/Dog");
  r.w.run(4.1);
  EXPECT_TRUE(r.moving());
  r.w.run(0.4);
  r.enter("/OtherCar");
  EXPECT_TRUE(r.w.log().contains("info: Traffic Other: Enemy"));
  EXPECT_FALSE(r.moving());
  r.w.run(1.35);  // 7.9 s: the stop holds until the second countdown runs out
  EXPECT_FALSE(r.moving());
  r.w.run(0.15);
  EXPECT_TRUE(r.moving());
  EXPECT_EQ(r.w.get<Traffic>("/Car").otherObj, &r.w.at("/OtherCar"));
}

// The remembered car is removed from the scene while a countdown runs: the
// countdown finds nothing remembered and leaves the car as it is, instead
// of reading the removed car's tag.
TEST(TrafficTest, ACountdownAfterTheRememberedCarIsGoneDoesNothing) {
  Road r;
  r.enter("/OtherCar");
  r.exit("/OtherCar");
  r.w.engine().destroy(r.w.at("/OtherCar"));
  r.w.step();  // freed at the end of the frame
  EXPECT_FALSE(r.w.get<Traffic>("/Car").otherObj);
  r.w.run(6.5);
  EXPECT_FALSE(r.moving());
  EXPECT_FALSE(r.w.get<ConstantMotion>("/Car").enabled());
}

TEST(TrafficTest, OthersDoNotStopItAndAFreshCarIgnoresExits) {
  Road r;
  r.enter("/Dog");
  EXPECT_TRUE(r.w.log().contains("info: Traffic Other: Untagged"));
  EXPECT_TRUE(r.moving());
  EXPECT_EQ(r.w.get<Traffic>("/Car").otherObj, nullptr);

  // A car not tagged Enemy never stops; nothing remembered, nothing resumed.
  r.w.engine().raiseTriggerEnter(r.w.at("/Parked"), r.w.at("/Truck"));
  EXPECT_TRUE(r.w.get<ConstantMotion>("/Parked").enabled());
  r.w.get<ConstantMotion>("/Car").setEnabled(false);
  r.exit("/Dog");
  r.w.run(6.5);
  EXPECT_FALSE(r.w.get<ConstantMotion>("/Car").enabled());
}

// Two traffic cars as the levels build them, in real physics: each a
// kinematic body carrying its zone ahead (a trigger) and a solid body shell.
// The follower drives up behind the standing lead, stops with its zone on
// the lead's shell instead of driving through it, and drives on 6 s after
// the lead pulled away.
TEST(TrafficTest, ACarStopsBehindAnotherAndFollowsItWhenItPullsAway) {
  const char* kQueue = R"({"objects": [
    {"name": "Lead", "tag": "Enemy", "position": [0, 0, 20], "components": [
       {"type": "Collider", "size": [2.4, 2, 5], "center": [0, 1, 5.2], "isTrigger": true},
       {"type": "RigidBody", "isKinematic": true}, {"type": "Traffic"},
       {"type": "ConstantMotion", "enabled": false, "velocity": [0, 0, 6], "localSpace": true}],
     "children": [{"name": "Body", "tag": "Enemy",
                   "components": [{"type": "Collider", "size": [2, 1.8, 4.2], "center": [0, 0.9, 0]}]}]},
    {"name": "Follower", "tag": "Enemy", "position": [0, 0, 0], "components": [
       {"type": "Collider", "size": [2.4, 2, 5], "center": [0, 1, 5.2], "isTrigger": true},
       {"type": "RigidBody", "isKinematic": true}, {"type": "Traffic"},
       {"type": "ConstantMotion", "velocity": [0, 0, 6], "localSpace": true}],
     "children": [{"name": "Body", "tag": "Enemy",
                   "components": [{"type": "Collider", "size": [2, 1.8, 4.2], "center": [0, 0.9, 0]}]}]}
  ]})";
  TestWorld w;
  PhysicsBullet physics{w.engine()};
  w.loadJson("Road", kQueue);
  physics.attach();
  SceneObject& follower = w.at("/Follower");
  w.run(5.0);
  const float stoppedAt = follower.position().z;
  // Its zone reaches 7.7 m ahead; the lead's shell starts 2.1 m behind it.
  EXPECT_NEAR(stoppedAt, 20.0f - 2.1f - 7.7f, 0.2f);
  EXPECT_FALSE(w.get<ConstantMotion>("/Follower").enabled());
  EXPECT_TRUE(w.log().contains("info: Traffic Other: Enemy"));
  w.run(10.0);
  EXPECT_EQ(follower.position().z, stoppedAt);

  w.get<ConstantMotion>("/Lead").setEnabled(true);
  w.run(5.5);
  EXPECT_EQ(follower.position().z, stoppedAt);
  w.run(1.0);
  EXPECT_GT(follower.position().z, stoppedAt + 1.0f);
  EXPECT_TRUE(w.get<ConstantMotion>("/Follower").enabled());
}

}  // namespace
}  // namespace snow::test
