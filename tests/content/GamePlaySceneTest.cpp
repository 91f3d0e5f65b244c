// The shipped gameplay scene with real Bullet physics: every level loads and
// runs its intro cleanly, level 1 is played to the end through the player's
// own controls (input axes and the HUD's buttons), and the autoplay bot
// finishes every level the menus offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "ads/AdPlatform.h"
#include "ads/TestAdPlatform.h"
#include "effects/IKHandling.h"
#include "effects/MyLookAt.h"
#include "game/Autoplay.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/Timer.h"
#include "missions/GarbageTruck.h"
#include "physics/PhysicsBullet.h"
#include "physics/TruckController.h"
#include "physics/WaterJet.h"
#include "platform/Animator.h"
#include "platform/ConstantMotion.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// One gameplay scene on a fresh engine with physics attached; `level` is
// what the level selection would have written.
struct GamePlayRun {
  explicit GamePlayRun(int level) {
    AdPlatform::install(&ads);
    GameConstants::activeLevel = level;
    GameConstants::isRoboActive = false;
    GameConstants::entryCheck = false;
    physics.attach();
    w.loadShipped("GamePlay");
  }
  ~GamePlayRun() { AdPlatform::install(nullptr); }

  std::vector<std::string> errorLines() const {
    std::vector<std::string> out;
    for (const auto& line : const_cast<TestWorld&>(w).log().lines())
      if (line.rfind("error: ", 0) == 0) out.push_back(line);
    return out;
  }
  bool shown(const std::string& path) { return w.at(path).activeInHierarchy(); }
  std::string dialogText() { return w.get<Text>("/Dialog/Box/Label").text(); }
  void click(const std::string& path) { ASSERT_TRUE(w.get<Button>(path).click()) << path; }
  Input& input() { return w.engine().input(); }

  // Steps frames until `done` holds, at most `seconds`; false on timeout.
  bool runUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& eachFrame = {}) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      if (eachFrame) eachFrame();
      w.step();
    }
    return done();
  }

  void steerToward(SceneObject& o, Vec3 target, float throttle) { drive::steerToward(input(), o, target, throttle); }
  void releaseControls() { drive::releaseControls(input()); }

  TestAdPlatform ads;
  TestWorld w;
  PhysicsBullet physics{w.engine()};
};

using drive::flatDistance;

// What a player sees standing is solid: a street lamp stops the truck
// driven at it, level 9's road ends in a bank past the gate, the city ends in
// one past the streets, and the truck climbs a 12 cm kerb instead of sinking
// its wheels into it. Each case puts level 9's truck in front of the thing
// and holds full throttle.
TEST(GamePlaySceneTest, LampsKerbsAndTheEdgesStopTheTruck) {
  struct Case {
    const char* what;
    Vec3 from;
    float yaw;     // heading, degrees
    Vec3 face;     // the face the truck must not pass
    float seconds;
  };
  const Case cases[] = {
      {"the lamp post at the avenue's z 60", {7.6f, 0.9f, 44.0f}, 0.0f, {7.6f, 0.0f, 59.8f}, 4.0f},
      {"level 9's bank past the gate", {192.0f, 0.9f, 120.0f}, 90.0f, {198.5f, 0.0f, 120.0f}, 4.0f},
      {"the city's edge at the east end of the south street", {200.0f, 0.9f, 0.0f}, 90.0f, {211.0f, 0.0f, 0.0f}, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GamePlayRun run(9);
    run.w.step(2);
    SceneObject& truck = run.w.at("/Truck");
    truck.setPosition(c.from);
    truck.setEulerAngles(Vec3(0.0f, c.yaw, 0.0f));
    run.w.run(1.0);
    Vec3 ahead = truck.forward();
    float reach = 0.0f;  // how far the truck's nose got past its start, along its heading
    run.input().setAxis("Vertical", 1.0f);
    for (int i = 0; i < static_cast<int>(c.seconds * 60); ++i) {
      run.w.step();
      Vec3 nose = truck.transformPoint(Vec3(0.0f, 0.0f, 3.2f));
      reach = std::max(reach, glm::dot(nose - c.from, ahead));
    }
    run.releaseControls();
    float toFace = glm::dot(c.face - c.from, ahead);
    EXPECT_GT(reach, 3.0f) << "the truck drove";
    EXPECT_LT(reach, toFace + 0.3f) << "the nose stopped at the face";
  }

  // Up onto the east sidewalk of the avenue: the truck rides 12 cm higher.
  GamePlayRun run(9);
  run.w.step(2);
  SceneObject& truck = run.w.at("/Truck");
  auto restOn = [&](Vec3 at) {
    truck.setPosition(at);
    truck.setEulerAngles(Vec3(0.0f, 0.0f, 0.0f));
    run.w.run(1.5);
    return truck.position().y;
  };
  float road = restOn({3.0f, 0.9f, 75.0f});
  float walk = restOn({8.5f, 1.0f, 75.0f});
  EXPECT_NEAR(walk - road, 0.12f, 0.03f);
}

// Spots where the chase camera used to end up inside the scenery: in
// level 5, turning on the avenue in front of a row of houses put the view
// inside one. Each case puts the truck there,
// turned across the road, and drives on as a player would; on every frame
// nothing solid stands between the truck and the camera that shows it.
TEST(GamePlaySceneTest, TheChaseCameraNeverHasSceneryBetweenItAndTheTruck) {
  struct Hold {
    float vertical, horizontal, seconds;
  };
  struct Case {
    const char* where;
    int level;
    Vec3 at;
    float yaw;
    std::vector<Hold> holds;
  };
  const Case cases[] = {
      {"level 5, before the houses west of the avenue", 5, {-4.0f, 0.9f, 150.0f}, 90.0f, {{0.5f, -1, 2.0f}, {-1, 0, 2.0f}}},
      {"level 5, before the houses east of the avenue", 5, {4.0f, 0.9f, 60.0f}, 270.0f, {{0.5f, 1, 2.0f}, {-1, 0, 2.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    GamePlayRun run(c.level);
    run.w.run(4.3);
    run.click("/Dialog/Box/CloseBtn");
    run.w.step(2);
    SceneObject& truck = run.w.at("/Truck");
    truck.setPosition(c.at);
    truck.setEulerAngles(Vec3(0.0f, c.yaw, 0.0f));
    int hidden = 0, frames = 0;
    for (const Hold& h : c.holds) {
      run.input().setAxis("Vertical", h.vertical);
      run.input().setAxis("Horizontal", h.horizontal);
      for (int i = 0; i < static_cast<int>(h.seconds * 60); ++i) {
        run.w.step();
        SceneObject* cam = run.w.engine().mainCamera();
        ASSERT_NE(cam, nullptr);
        Vec3 pivot = truck.position() + Vec3(0.0f, 1.2f, 0.0f);
        if (run.physics.sweepSphere(pivot, cam->position(), 0.1f, &truck).object) ++hidden;
        ++frames;
      }
    }
    run.releaseControls();
    EXPECT_EQ(hidden, 0) << "of " << frames << " frames";
  }
}

// The truck's explosion bursts and is gone: its balls swell for a moment
// and have shrunk to nothing within two seconds, instead of standing solid
// on screen while the level fails.
TEST(GamePlaySceneTest, TheTrucksExplosionSwellsThenShrinksAway) {
  GamePlayRun run(9);
  run.w.step(2);
  SceneObject& boom = run.w.at("/Truck/Explosion");
  boom.setActive(true);
  run.w.run(0.2);
  EXPECT_GT(run.w.at("/Truck/Explosion/Core").localScale().x, 4.0f);
  run.w.run(1.8);
  for (const char* ball : {"Core", "Outer", "Smoke"})
    EXPECT_LT(glm::length(run.w.at(std::string("/Truck/Explosion/") + ball).localScale()), 0.01f) << ball;
}

// Difference of two objects' headings about world up, in (-180, 180].
float yawDelta(SceneObject& a, SceneObject& b) {
  float d = a.eulerAngles().y - b.eulerAngles().y;
  while (d > 180.0f) d -= 360.0f;
  while (d <= -180.0f) d += 360.0f;
  return d;
}

// Every level loads with its root alone active and runs ten seconds with no
// error line. Levels 1 to 8 switch from their intro to play at 4.2 s: the
// truck is active at the level's start point with the objective up; levels 9
// and 10 place it at once. The direction arrows point at the level's first
// destination, not at the truck that carries them.
TEST(GamePlaySceneTest, EveryLevelLoadsPlaysItsIntroAndRunsWithoutErrors) {
  struct Case {
    int level;
    const char* firstDestination;
  };
  const Case cases[] = {{1, "Checkpoint"}, {2, "Checkpoint"}, {3, "Checkpoint"}, {4, "Checkpoint"},
                        {5, "Checkpoint"}, {6, "Checkpoint"}, {7, "Checkpoint"}, {8, "Checkpoint"},
                        {9, "LiftBay"},    {10, "CraneBay"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    GamePlayRun run(c.level);
    const std::string root = "/Levels/L" + std::to_string(c.level);
    SceneObject& truck = run.w.at("/Truck");
    SceneObject& start = run.w.at("/Starts/S" + std::to_string(c.level));

    run.w.step(2);
    for (int l = 1; l <= 10; ++l)
      EXPECT_EQ(run.shown("/Levels/L" + std::to_string(l)), l == c.level) << "root of level " << l;
    if (c.level >= 9) {
      EXPECT_LT(flatDistance(truck.position(), start.position()), 0.3f);
      // No intro: the level's own objective box is up from the start.
      EXPECT_TRUE(run.shown(root + "/Objective"));
      EXPECT_EQ(run.w.get<Text>(root + "/Objective/Box/Label").text(),
                c.level == 9 ? "Escape From the Main Gate, Knock Out Any Terrorist in Your Way!"
                             : "Your Hero has Gone Berserk! Kill 5 Public Civilians!");
    }

    run.w.run(4.3);
    EXPECT_TRUE(truck.activeInHierarchy());
    EXPECT_LT(flatDistance(truck.position(), start.position()), 0.5f);
    EXPECT_NEAR(std::fabs(yawDelta(truck, start)), 0.0f, 2.0f);
    if (c.level <= 8) {
      EXPECT_TRUE(GameConstants::isRoboActive);
      EXPECT_TRUE(run.shown("/Dialog"));
      EXPECT_FALSE(run.shown("/MainCanvas"));
      EXPECT_TRUE(run.shown("/MainCam"));
    }
    SceneObject& dest = run.w.at(root + "/" + c.firstDestination);
    EXPECT_EQ(run.w.get<MyLookAt>("/Truck/Arrow").target, &dest);
    EXPECT_EQ(run.w.get<MyLookAt>("/Robot/Arrow2").target, &dest);

    run.w.run(5.7);
    EXPECT_TRUE(run.errorLines().empty()) << run.errorLines().front();
    EXPECT_FALSE(run.shown("/LevelFailPanel"));
  }
}

// Level 1 from the switch to play to the complete panel, with nothing but
// the player's controls: the truck is driven with the "Vertical" and
// "Horizontal" axes to the checkpoint, the HUD's transform button turns it
// into the robot, the robot walks and jumps over the ice rocks into the goal
// point, turns to the burning hut and the water button sprays it until the
// water jet's reports put the fire out. Triggers, reports and the completion
// all come from the physics layer and the mission objects.
TEST(GamePlaySceneTest, LevelOneIsPlayedToTheEndThroughThePlayersControls) {
  GamePlayRun run(1);
  const std::string L = "/Levels/L1";
  SceneObject& truck = run.w.at("/Truck");
  SceneObject& robot = run.w.at("/Robot");
  run.w.run(4.3);
  ASSERT_EQ(run.dialogText(), "In Avalanche Hutt is on fire, Extinguish the Fire to Rescue!");
  run.click("/Dialog/Box/CloseBtn");
  ASSERT_TRUE(run.shown("/MainCanvas"));

  // Drive to the checkpoint in front of the ice rocks, then brake.
  const Vec3 checkpoint = run.w.at(L + "/Checkpoint").position();
  ASSERT_TRUE(run.runUntil([&] { return !run.shown(L + "/Checkpoint"); }, 20.0,
                           [&] { run.steerToward(truck, checkpoint + Vec3(0, 0, 2), 1.0f); }))
      << "truck at " << truck.position().z;
  auto& drive = run.w.get<TruckController>("/Truck");
  ASSERT_TRUE(run.runUntil([&] { return drive.speed() <= 0.05f; }, 5.0, [&] {
    run.input().setAxis("Horizontal", 0.0f);
    run.input().setAxis("Vertical", -1.0f);
  }));
  run.releaseControls();
  EXPECT_TRUE(run.shown(L + "/Goal"));
  EXPECT_EQ(run.dialogText(), "Avalanche has Blocked the Path, Transform Into Rescue Robot and Jump over the Ice Rocks!");
  EXPECT_EQ(run.w.get<MyLookAt>("/Truck/Arrow").target, &run.w.at(L + "/Goal"));
  run.click("/Dialog/Box/CloseBtn");

  // Transform under the fade.
  run.click("/MainCanvas/TransformBtn");
  run.w.run(1.5);
  ASSERT_TRUE(robot.activeInHierarchy());
  EXPECT_FALSE(truck.activeInHierarchy());
  EXPECT_FALSE(GameConstants::isRoboActive);
  EXPECT_TRUE(run.shown("/MainCanvas/RoboControls"));
  run.w.run(1.5);  // the fade clears

  // Walk north over the rocks (jumping whenever the robot stands in front of
  // them) into the goal point.
  const Vec3 goal = run.w.at(L + "/Goal").position();
  ASSERT_TRUE(run.runUntil([&] { return !run.shown(L + "/Goal"); }, 30.0, [&] {
    run.steerToward(robot, Vec3(goal.x, 0, goal.z + 1), 1.0f);
    float z = robot.position().z;
    if (z > -156.0f && z < -146.0f) run.click("/MainCanvas/RoboControls/JumpBtn");
  })) << "robot at " << robot.position().x << ", " << robot.position().y << ", " << robot.position().z;
  EXPECT_EQ(run.dialogText(), "Transform into reboot and extinguish the fire on hutt!");
  run.click("/Dialog/Box/CloseBtn");

  // Up to the hut, face it, and spray.
  SceneObject& hut = run.w.at(L + "/Hut");
  ASSERT_TRUE(run.runUntil([&] { return flatDistance(robot.position(), hut.position()) < 9.0f; }, 20.0,
                           [&] { run.steerToward(robot, hut.position(), 1.0f); }));
  ASSERT_TRUE(run.runUntil([&] { return std::fabs(drive::headingError(robot, hut.position())) < 2.0f; }, 5.0,
                           [&] { drive::turnToward(run.input(), robot, hut.position()); }));
  run.releaseControls();
  int before = GameConstants::hitCount;
  run.click("/MainCanvas/RoboControls/WaterOnBtn");
  EXPECT_TRUE(run.shown("/Robot/Shower"));
  run.w.run(1.0);
  EXPECT_GT(GameConstants::hitCount, before + 20) << "the water jet does not reach the hut";

  ASSERT_TRUE(run.runUntil([&] { return run.shown("/LevelCompletePanel"); }, 20.0));
  EXPECT_FALSE(run.shown(L + "/Hut/High"));
  EXPECT_TRUE(run.shown(L + "/Stretcher"));
  EXPECT_EQ(run.w.settings().getInt(GameConstants::unlockedLevels, 0), 2);
  EXPECT_EQ(GameConstants::activeLevel, 2);
  EXPECT_EQ(run.w.engine().clock().timeScale(), 0.0);
  EXPECT_FALSE(run.shown("/LevelFailPanel"));
  EXPECT_TRUE(run.errorLines().empty()) << run.errorLines().front();
}

// Level 1 leaves the fire station through a boom barrier: its lamps swap
// with the prop's 4 s cycle, and the boom swings up once the truck drives
// into the zone in front of it, never blocking the way.
TEST(GamePlaySceneTest, TheStationBarrierOfLevelOneRisesWhenTheTruckReachesIt) {
  GamePlayRun run(1);
  const std::string B = "/Levels/L1/StationBarrier";
  SceneObject& truck = run.w.at("/Truck");
  auto& animator = run.w.get<Animator>(B);
  run.w.run(4.3);
  run.click("/Dialog/Box/CloseBtn");
  EXPECT_TRUE(animator.getBool("goBack"));  // the first half-cycle ended at 4 s
  EXPECT_FALSE(animator.getBool("goUp"));
  EXPECT_EQ(animator.currentState(), "Back");
  EXPECT_NEAR(run.w.at(B + "/LampB").localScale().x, 0.3f, 1e-4f);
  EXPECT_NEAR(run.w.at(B + "/LampA").localScale().x, 0.0f, 1e-4f);
  SceneObject& boomEnd = run.w.at(B + "/Boom/Stripe6");
  const float closedHeight = boomEnd.position().y;

  const Vec3 ahead(0, 0, -150);
  ASSERT_TRUE(run.runUntil([&] { return animator.getBool("goUp"); }, 5.0,
                           [&] { run.steerToward(truck, ahead, 1.0f); }))
      << "truck at " << truck.position().z;
  run.w.run(1.6);
  EXPECT_EQ(animator.currentState(), "Up");
  EXPECT_GT(boomEnd.position().y, closedHeight + 8.0f);
  // Through and on to the checkpoint.
  ASSERT_TRUE(run.runUntil([&] { return truck.position().z > -170.0f; }, 6.0,
                           [&] { run.steerToward(truck, ahead, 1.0f); }));
  EXPECT_EQ(animator.currentState(), "Up");
  EXPECT_TRUE(run.errorLines().empty()) << run.errorLines().front();
}

// Level 5's petrol station keeps gas bottles chained behind its kiosk. They
// stand still on their chains for as long as nobody touches them; the truck
// knocking them breaks a chain, which fails the level once.
TEST(GamePlaySceneTest, KnockingTheChainedGasBottlesOfLevelFiveFailsTheLevel) {
  GamePlayRun run(5);
  const std::string G = "/Levels/L5/GasBottles";
  run.w.run(12.0);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string c = G + "/Cylinder" + std::to_string(i);
    EXPECT_FALSE(run.w.get<Joint>(c).isBroken());
    EXPECT_NEAR(run.w.at(c).position().y, 0.72f, 0.05f);
    EXPECT_GT(run.w.at(c).up().y, 0.99f);
  }
  EXPECT_FALSE(GameConstants::isLevelFail);

  SceneObject& truck = run.w.at("/Truck");
  const Vec3 bottle = run.w.at(G + "/Cylinder0").position();
  truck.setPosition({bottle.x + 8.0f, 0.9f, bottle.z});
  truck.setEulerAngles({0, 270, 0});
  ASSERT_TRUE(run.runUntil([&] { return run.shown("/LevelFailPanel"); }, 6.0,
                           [&] { run.steerToward(truck, bottle, 1.0f); }));
  const auto& lines = run.w.log().lines();
  const auto breaks =
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("info: chain broke: ", 0) == 0; });
  EXPECT_GE(breaks, 1);
  EXPECT_TRUE(GameConstants::isLevelFail);
  EXPECT_FALSE(run.shown("/LevelCompletePanel"));
  EXPECT_TRUE(run.errorLines().empty()) << run.errorLines().front();
}

// The roundabout's traffic in the shipped scene, real physics: the truck
// parked in the zone ahead of one car stops it; the car behind it comes up
// and stops in turn instead of driving through it; once the truck has gone,
// both drive on, one after the other, and keep their distance.
TEST(GamePlaySceneTest, TrafficCarsQueueBehindACarTheTruckHasStopped) {
  GamePlayRun run(1);
  run.w.run(4.3);
  SceneObject& truck = run.w.at("/Truck");
  SceneObject& first = run.w.at("/Traffic/Car0");
  SceneObject& behind = run.w.at("/Traffic/Car2");
  auto& truckBody = run.w.get<RigidBody>("/Truck");
  truckBody.setKinematic(true);  // parked across the road: the car must not push it
  truck.setPosition(first.position() + first.forward() * 7.0f + Vec3(0, 0.9f, 0));
  run.w.run(1.0);
  ASSERT_FALSE(run.w.get<ConstantMotion>("/Traffic/Car0").enabled());
  run.w.run(15.0);
  EXPECT_FALSE(run.w.get<ConstantMotion>("/Traffic/Car2").enabled()) << "the car behind drove on";
  const float gap = flatDistance(first.position(), behind.position());
  EXPECT_GT(gap, 5.0f) << "the car behind drove into the one in front";
  EXPECT_LT(gap, 12.0f) << "the car behind never came up";

  // Each drives on 6 s after its zone is clear: the first after the truck
  // left, the one behind after the first pulled away.
  truck.setPosition({0, 0.9f, -186});
  run.w.run(6.5);
  EXPECT_TRUE(run.w.get<ConstantMotion>("/Traffic/Car0").enabled());
  EXPECT_FALSE(run.w.get<ConstantMotion>("/Traffic/Car2").enabled());
  run.w.run(7.0);
  EXPECT_TRUE(run.w.get<ConstantMotion>("/Traffic/Car2").enabled());
  run.w.run(5.0);
  EXPECT_GT(flatDistance(first.position(), behind.position()), 5.0f);
  EXPECT_TRUE(run.errorLines().empty()) << run.errorLines().front();
}

// While the robot sprays, its right hand is pulled to the start of the jet
// and holds it there: the hand reaches its target (within the 1 m arm), a
// clear 20 cm and more from where the spraying animation alone puts it.
TEST(GamePlaySceneTest, WhileTheRobotSpraysItsHandHoldsTheJet) {
  GamePlayRun run(1);
  run.w.run(4.3);
  run.click("/Dialog/Box/CloseBtn");
  run.click("/MainCanvas/TransformBtn");
  run.w.run(3.0);
  ASSERT_TRUE(run.shown("/Robot"));
  run.click("/MainCanvas/RoboControls/WaterOnBtn");
  run.w.run(1.0);
  SceneObject& hand = run.w.at("/Robot/RightUpperArm/RightLowerArm/RightHand");
  const Vec3 target = run.w.at("/Robot/IKTarget").position();
  const Vec3 jet = run.w.at("/Robot/Shower").position();
  const Vec3 held = hand.position();
  EXPECT_LT(glm::length(held - target), 0.1f);
  EXPECT_LT(glm::length(held - jet), 0.1f);
  // The forearm points along the jet at any aim the player gives it (the
  // droplets leave along the jet object's forward, tipped up by its
  // elevation); the hand stays at the nozzle as near as the 1 m arm
  // reaches from the shoulder with the forearm so turned (0.3 m short at
  // the highest aim).
  SceneObject& elbow = run.w.at("/Robot/RightUpperArm/RightLowerArm");
  auto& water = run.w.get<WaterJet>("/Robot/Shower");
  for (float elevation : {water.minElevation, WaterJet::kElevation, 25.0f, water.maxElevation}) {
    SCOPED_TRACE(elevation);
    water.elevation = elevation;
    run.w.step(2);
    const float tilt = glm::radians(elevation);
    const Vec3 along = run.w.at("/Robot/Shower").rotation() * Vec3(0.0f, std::sin(tilt), std::cos(tilt));
    const Vec3 forearm = glm::normalize(hand.position() - elbow.position());
    EXPECT_GT(glm::dot(forearm, along), std::cos(glm::radians(10.0f))) << "the forearm points away from the jet";
    EXPECT_LT(glm::length(hand.position() - jet), 0.35f) << "the hand lets go of the nozzle";
  }
  water.elevation = WaterJet::kElevation;
  run.w.step(2);
  auto& ik = run.w.get<IKHandling>("/Robot");
  ik.IKWeight = 0.0f;
  run.w.step(2);
  EXPECT_GT(glm::length(hand.position() - held), 0.2f);
  ik.IKWeight = 1.0f;
  run.click("/MainCanvas/RoboControls/WaterOffBtn");
  run.w.step(2);
  EXPECT_FALSE(ik.enabled());
  EXPECT_GT(glm::length(hand.position() - held), 0.2f);
}

// The choices of the menus show in play. The ladder truck (character 2),
// unlocked and selected in the character scene, paints the truck orange (and
// the robot, when it first comes out), and the accident of level 2 then
// shows the small car; the saloon selected in the car scene (which writes
// the same number, 1) brings back the red truck and shows the large car in
// level 7's burning accident.
TEST(GamePlaySceneTest, TheChosenCharacterAndCarShowInTheLevels) {
  struct Case {
    const char* scene;
    std::vector<const char*> presses;
    int level;
    const char* car;
    Vec4 livery;
  };
  const Case cases[] = {
      {"CharacterSelection", {"/Canvas/NextBtn", "/Canvas/SelectBtn"}, 2, "/Levels/L2/Wreck/CarA",
       Vec4(0.95f, 0.5f, 0.08f, 1)},
      {"VehicleSelection", {"/Canvas/SelectBtn"}, 7, "/Levels/L7/FirstObj/CarFire/Car",
       Vec4(0.82f, 0.08f, 0.06f, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    TestAdPlatform ads;
    AdPlatform::install(&ads);
    {
      TestWorld w;
      PhysicsBullet physics{w.engine()};
      physics.attach();
      w.settings().values["car1"] = 1;  // the ladder truck is unlocked
      w.settings().values["unlockedLevels"] = 8;
      w.loadShipped(c.scene);
      w.step(2);
      for (const char* b : c.presses) {
        ASSERT_TRUE(w.get<Button>(b).click()) << b;
        w.step();
      }
      ASSERT_EQ(w.engine().activeSceneName(), "LevelSelection");
      ASSERT_TRUE(w.get<Button>("/Canvas/Level" + std::to_string(c.level)).click());
      ASSERT_TRUE(w.get<Button>("/Canvas/PlayBtn").click());
      w.run(3.1);
      ASSERT_EQ(w.engine().activeSceneName(), "GamePlay");
      w.run(5.0);
      for (const char* part : {"/Truck/Body", "/Truck/Cab"})
        EXPECT_EQ(w.get<MeshRenderer>(part).material()->color, c.livery) << part;
      const bool large = GameConstants::activeCharacter == 1;
      EXPECT_EQ(w.at(std::string(c.car) + "/LargeCar").activeSelf(), large);
      EXPECT_EQ(w.at(std::string(c.car) + "/SmallCar").activeSelf(), !large);
      for (const auto& line : w.log().lines()) EXPECT_NE(line.rfind("error: ", 0), 0u) << line;
    }
    AdPlatform::install(nullptr);
  }
}

// The autoplay bot, started in the gameplay scene, finishes each level the
// level selection offers with nothing but the player's controls, and reports
// it; the level's own completion (panel, stored progress) confirms it.
TEST(GamePlaySceneTest, TheAutoplayBotCompletesEveryLevelOfTheLevelSelection) {
  for (int level = 1; level <= 8; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    GamePlayRun run(level);
    Autoplay bot(run.w.engine(), level, &run.physics);
    // Level 8 takes the longest (about 70 s of game time).
    for (int frame = 0; frame < 200 * 60 && !bot.done(); ++frame) {
      bot.beforeFrame();
      run.w.step();
    }
    bot.endRun();
    EXPECT_TRUE(bot.done());
    EXPECT_EQ(bot.exitStatus(), 0);
    const std::string prefix = "info: autoplay: level " + std::to_string(level) + " complete in ";
    const auto& lines = run.w.log().lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    EXPECT_TRUE(run.shown("/LevelCompletePanel"));
    EXPECT_FALSE(run.shown("/LevelFailPanel"));
    EXPECT_EQ(run.w.settings().getInt(GameConstants::unlockedLevels, 0), level + 1);
    EXPECT_TRUE(run.errorLines().empty()) << run.errorLines().front();
  }
}

// A slower player: each objective stays up 4 s before it is closed, and the
// truck goes at 60 % of full speed. The countdown runs through
// every dialog, cut-scene and transformation (only a frozen game holds it),
// and each level still ends complete with time to spare. On the way the
// health bar loses one segment per counted hit, from the fifth to the first,
// in every level: blows on a building and water on a fire alike.
TEST(GamePlaySceneTest, AtAPlayersPaceEveryLevelEndsInTimeAndTheHealthBarEmptiesFromFiveToOne) {
  const float levelTime[] = {150, 150, 120, 110, 160, 190, 140, 220};
  for (int level = 1; level <= 8; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    GamePlayRun run(level);
    Autoplay bot(run.w.engine(), level, &run.physics);
    bot.setPace(4.0, 0.6f);
    std::vector<int> dropped;
    for (int frame = 0; frame < 300 * 60 && !bot.done(); ++frame) {
      bot.beforeFrame();
      run.w.step();
      for (int seg = 5; seg >= 1; --seg) {
        bool gone = !run.w.at("/MainCanvas/Health/H" + std::to_string(seg)).activeSelf();
        if (gone && std::find(dropped.begin(), dropped.end(), seg) == dropped.end()) dropped.push_back(seg);
      }
    }
    bot.endRun();
    EXPECT_EQ(bot.exitStatus(), 0);
    if (!run.shown("/LevelCompletePanel"))
      for (const auto& l : run.w.log().lines())
        if (l.find("autoplay") != std::string::npos) std::printf("%s\n", l.c_str());
    ASSERT_TRUE(run.shown("/LevelCompletePanel"));
    EXPECT_EQ(dropped, (std::vector<int>{5, 4, 3, 2, 1}));
    // The level's clock counted every second since the scene loaded.
    const Timer& timer = *run.w.get<GamePlayManager>("/GamePlayManager").time;
    const double used = run.w.engine().clock().time();
    EXPECT_NEAR(levelTime[level - 1] - timer.timeLeft, used, 0.1);
    EXPECT_GT(timer.timeLeft, levelTime[level - 1] * 0.25f) << "used " << used << " s";
    std::printf("level %d at a player's pace: %.1f s of %.0f\n", level, used, levelTime[level - 1]);
  }
}


// The fail panel says why, one line a cause, each raised the way the game
// raises it: the countdown running out, the truck in a road block's or the
// icy edge's trigger, a gas cylinder's chain breaking, the pickup losing
// the truck.
TEST(GamePlaySceneTest, TheFailPanelSaysWhyTheLevelFailed) {
  using Cause = GamePlayManager::FailCause;
  struct Case {
    const char* name;
    int level;
    std::function<void(GamePlayRun&)> fail;
    Cause cause;
  };
  const std::vector<Case> cases = {
      {"time up", 1, [](GamePlayRun& r) { r.w.get<GamePlayManager>("/GamePlayManager").time->timeLeft = 0.5f; },
       Cause::TimeUp},
      {"road block", 2,
       [](GamePlayRun& r) { r.w.engine().raiseTriggerEnter(r.w.at("/Levels/L2/RoadBlock"), r.w.at("/Truck")); },
       Cause::RoadBlock},
      {"hazard", 2,
       [](GamePlayRun& r) { r.w.engine().raiseTriggerEnter(r.w.at("/Truck"), r.w.at("/Levels/L2/IcyEdge")); },
       Cause::Hazard},
      {"broken chain", 5,
       [](GamePlayRun& r) { r.w.engine().raiseJointBreak(r.w.at("/Levels/L5/GasBottles/Cylinder0"), 3000.0f); },
       Cause::BrokenChain},
      {"truck lost", 9, [](GamePlayRun& r) { r.w.get<GarbageTruck>("/Truck").Fail(); }, Cause::TruckLost},
  };
  std::set<std::string> lines;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GamePlayRun run(c.level);
    run.w.run(1.0);
    ASSERT_FALSE(run.shown("/LevelFailPanel"));
    c.fail(run);
    ASSERT_TRUE(run.runUntil([&] { return run.shown("/LevelFailPanel"); }, 5.0));
    const std::string line = run.w.get<Text>("/LevelFailPanel/Reason").text();
    EXPECT_EQ(line, GamePlayManager::failLine(c.cause));
    lines.insert(line);
  }
  EXPECT_EQ(lines.size(), cases.size()) << "two causes share a line";
  EXPECT_EQ(lines.count(GamePlayManager::failLine(Cause::Unknown)), 0u);
}

// The complete panel shows the time taken and the level's best so far,
// kept under its own key; a slower run leaves the best as it was, and a
// save from before best times (no key) counts as none.
TEST(GamePlaySceneTest, TheCompletePanelShowsTheTimeTakenAndKeepsTheBestTime) {
  for (int best : {0, 5, 900}) {
    SCOPED_TRACE(best);
    GamePlayRun run(3);
    if (best) run.w.settings().setInt(GameConstants::bestTime(3), best);
    run.w.run(12.0);
    run.w.get<GamePlayManager>("/GamePlayManager").LevelComplete();
    const std::string line = run.w.get<Text>("/LevelCompletePanel/Time").text();
    if (best == 5) {
      EXPECT_EQ(line, "Time 0:12   Best 0:05");
      EXPECT_EQ(run.w.settings().getInt(GameConstants::bestTime(3), 0), 5);
    } else {
      EXPECT_EQ(line, "Time 0:12   New best time!");
      EXPECT_EQ(run.w.settings().getInt(GameConstants::bestTime(3), 0), 12);
    }
    EXPECT_EQ(run.w.settings().getInt(GameConstants::bestTime(4), 0), 0);
  }
}


// A full-screen ad over the game holds its clock: restarting from the pause
// panel brings the restart's interstitial up over the new run. The level's
// clock shows what it showed under the ad, however long the player looks at
// it, and runs on from there, with no pause panel, once the ad is closed.
TEST(GamePlaySceneTest, AnAdOverTheGameFreezesTheLevelClock) {
  GamePlayRun run(1);
  run.ads.initialize(true);
  ASSERT_TRUE(run.runUntil([&] { return run.shown("/Dialog"); }, 10.0));
  run.click("/Dialog/Box/CloseBtn");
  ASSERT_TRUE(run.runUntil([&] { return run.shown("/MainCanvas/PauseBtn"); }, 3.0));
  run.w.run(2.0);
  run.click("/MainCanvas/PauseBtn");
  run.click("/PausePanel/RestartBtn");
  run.w.step(3);  // the new run loads and its clock starts
  ASSERT_TRUE(run.ads.coversGame());
  Timer& timer = *run.w.get<GamePlayManager>("/GamePlayManager").time;
  const float shown = timer.timeLeft;
  EXPECT_NEAR(shown, 150.0f, 0.05f);
  run.w.run(25.0);
  EXPECT_FLOAT_EQ(timer.timeLeft, shown);
  EXPECT_EQ(run.w.engine().clock().timeScale(), 0.0);
  run.ads.dismissInterstitial();
  run.w.run(6.0);
  EXPECT_EQ(run.w.engine().clock().timeScale(), 1.0);
  EXPECT_NEAR(timer.timeLeft, shown - 6.0f, 0.1f);
  EXPECT_FALSE(run.shown("/PausePanel"));
}


// The result panels are not silent: the finished level is muted (its
// listener off), and over it the complete panel plays its jingle and the
// fail panel its sting, each heard.
TEST(GamePlaySceneTest, TheResultPanelsPlayTheirOwnSoundOverTheMutedLevel) {
  for (bool complete : {true, false}) {
    SCOPED_TRACE(complete ? "complete" : "failed");
    GamePlayRun run(3);
    run.w.run(1.0);
    const int heard = run.w.audio().heardPlays;
    GamePlayManager& gpm = run.w.get<GamePlayManager>("/GamePlayManager");
    complete ? gpm.LevelComplete() : gpm.GameOver();
    run.w.step();
    EXPECT_FALSE(run.w.audio().audible());
    EXPECT_EQ(run.w.get<AudioSource>("/Sounds/SuccessSound").playCount(), complete ? 1 : 0);
    EXPECT_EQ(run.w.get<AudioSource>("/Sounds/FailSound").playCount(), complete ? 0 : 1);
    EXPECT_GE(run.w.audio().heardPlays, heard + 1);
  }
}

}  // namespace
}  // namespace snow::test
