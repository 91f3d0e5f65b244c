// The pickup vehicle: its chain of delayed calls and when it completes the
// level, the traffic penalty, and the civilian's walk back.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/Timer.h"
#include "missions/GarbageTruck.h"
#include "MissionScene.h"
#include "missions/MyWayPoint.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

const char* kPickup = R"(,
  {"name": "Lifter", "position": [0, 0, 5], "components": [
     {"type": "Animator", "parameters": {"isPick": false, "isDrop": false}},
     {"type": "GarbageTruck", "gpm": "/GPM", "civilian": "/Civilian", "trashCan": "/Can",
      "hooks": "/Lifter/Hooks", "garbage": "/Load", "nextDestination": "/Next"}],
   "children": [{"name": "Hooks", "position": [0, 2, 0]}]},
  {"name": "Can", "position": [1, 0, 5]},
  {"name": "Load"},
  {"name": "Next", "active": false},
  {"name": "Traffic", "tag": "Enemy"},
  {"name": "Wall"},
  {"name": "CivPath", "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [0, 0, 4]},
                                   {"name": "C", "position": [0, 0, 8]}]},
  {"name": "Civilian", "position": [0, 0, 8], "components": [
     {"type": "Animator", "parameters": {"isIdle": false, "isWalking": false}},
     {"type": "MyWayPoint", "path": "/CivPath", "minDistance": 0.2, "speed": 4, "go": false}]})";

void play(TestWorld& w, int level) {
  GameConstants::activeLevel = level;
  w.loadJson("GamePlay", missionScene(kPickup));
  w.run(4.5);
}

bool done() { return GameConstants::isLevelComplete; }

// The scene froze the truck and switched its camera off for the lift.
void sceneStartsLift(TestWorld& w) {
  w.get<RigidBody>("/Truck").setKinematic(true);
  w.at("/MainCam").setActive(false);
  w.at("/Canvas").setActive(false);
  w.get<GarbageTruck>("/Lifter").pickUpGarbage();
}

TEST(GarbageTruckTest, OnePickupRunsLiftDropFadeAndReturnOnTime) {
  TestWorld w;
  play(w, 2);
  auto& anim = w.get<Animator>("/Lifter");
  SceneObject& can = w.at("/Can");
  sceneStartsLift(w);
  EXPECT_EQ(can.parent(), &w.at("/Lifter/Hooks"));
  EXPECT_LT(glm::distance(can.position(), Vec3(1, 0, 5)), 1e-4f);
  EXPECT_TRUE(anim.getBool("isPick"));
  w.run(6.9);
  EXPECT_FALSE(anim.getBool("isDrop"));
  w.run(0.2);  // 7.1 s
  EXPECT_TRUE(anim.getBool("isDrop"));
  w.run(6.8);  // 13.9 s
  EXPECT_EQ(w.engine().fade().amount(), 0.0f);
  w.run(0.2);  // 14.1 s: darkening
  EXPECT_GT(w.engine().fade().amount(), 0.0f);
  w.run(1.1);  // 15.2 s
  EXPECT_TRUE(can.activeSelf());
  EXPECT_TRUE(w.get<RigidBody>("/Truck").isKinematic());
  w.run(0.2);  // 15.4 s: back to play
  EXPECT_EQ(can.parent(), &w.at("/Lifter"));
  EXPECT_FALSE(can.activeSelf());
  EXPECT_FALSE(w.at("/Load").activeSelf());
  EXPECT_TRUE(w.at("/MainCam").activeSelf());
  EXPECT_TRUE(w.at("/Canvas").activeSelf());
  EXPECT_FALSE(w.get<RigidBody>("/Truck").isKinematic());
}

TEST(GarbageTruckTest, WhichPickupCompletesTheLevel) {
  struct Case {
    int level;
    bool firstCompletes;   // 16.8 s after the first pickup
    bool secondCompletes;  // 16.8 s after a second pickup
  };
  const Case cases[] = {{1, true, true}, {2, false, false}, {3, false, false}, {4, false, true}, {7, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TestWorld w;
    play(w, c.level);
    sceneStartsLift(w);
    w.run(16.7);
    EXPECT_FALSE(done());
    w.run(0.2);  // 16.9 s
    EXPECT_EQ(done(), c.firstCompletes);
    if (c.firstCompletes) continue;
    EXPECT_EQ(w.at("/Next").activeSelf(), c.level >= 4);
    EXPECT_EQ(GameConstants::firstObjectiveCleared, c.level >= 4);

    sceneStartsLift(w);
    w.run(16.7);
    EXPECT_FALSE(done());
    w.run(0.2);
    EXPECT_EQ(done(), c.secondCompletes);
  }
}

TEST(GarbageTruckTest, EveryContactWithTrafficCostsThreeSeconds) {
  TestWorld w;
  play(w, 1);
  auto& timer = w.get<Timer>("/Clock");
  float before = timer.timeLeft;
  w.log().clearLines();
  w.engine().raiseContactBegin(w.at("/Lifter"), w.at("/Traffic"));
  w.engine().raiseContactBegin(w.at("/Lifter"), w.at("/Wall"));
  w.engine().raiseContactBegin(w.at("/Lifter"), w.at("/Traffic"));
  EXPECT_FLOAT_EQ(timer.timeLeft, before - 6.0f);
  EXPECT_EQ(w.log().count("info: test"), 3u);

  // A penalty that leaves 1 s or less fails the level at the next frames.
  timer.timeLeft = 3.5f;
  w.engine().raiseContactBegin(w.at("/Lifter"), w.at("/Traffic"));
  w.step(2);
  EXPECT_TRUE(GameConstants::isLevelFail);
  EXPECT_TRUE(w.at("/UI/Fail").activeInHierarchy());
}

TEST(GarbageTruckTest, TheCivilianWalksBackAndIsHiddenFiveSecondsAfterTheCall) {
  TestWorld w;
  play(w, 2);
  auto& walker = w.get<MyWayPoint>("/Civilian");
  auto& anim = w.get<Animator>("/Civilian");
  w.get<GarbageTruck>("/Lifter").CivilianReturn();
  EXPECT_TRUE(anim.getBool("isIdle"));
  EXPECT_TRUE(anim.getBool("isWalking"));
  EXPECT_TRUE(walker.reverse);
  w.run(0.4);
  EXPECT_FALSE(walker.go);
  w.run(0.2);  // 0.6 s: on to the first waypoint, which it was heading for
  EXPECT_TRUE(walker.go);
  w.run(1.0);
  EXPECT_EQ(walker.num, 0);
  EXPECT_NEAR(w.at("/Civilian").position().z, 3.6f, 0.2f);
  w.run(1.0);  // 2.6 s: at the first waypoint, then backwards from the last
  EXPECT_EQ(walker.num, 2);
  w.run(2.3);  // 4.9 s: past the last, on to the middle one
  EXPECT_EQ(walker.num, 1);
  EXPECT_TRUE(w.at("/Civilian").activeSelf());
  w.run(0.2);
  EXPECT_FALSE(w.at("/Civilian").activeSelf());
}

}  // namespace
}  // namespace snow::test
