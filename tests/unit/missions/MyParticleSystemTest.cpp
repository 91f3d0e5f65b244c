// Fires put out by water: the flame steps on the shared count before each
// report, exact thresholds only, and the follow-ups of levels without one.
#include <gtest/gtest.h>

#include <string>

#include "MissionScene.h"
#include "missions/MyParticleSystem.h"
#include "physics/PhysicsBullet.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

const char* kTestFire = R"(,
  {"name": "TestFire", "components": [{"type": "MyParticleSystem", "gpm": "/GPM",
     "fireHigh": "/TestFire/High", "fireMedium": "/TestFire/Medium", "fireLow": "/TestFire/Low"}],
   "children": [{"name": "High"}, {"name": "Medium", "active": false}, {"name": "Low", "active": false}]})";

struct Flames {
  bool high, medium, low;
  bool operator==(const Flames&) const = default;
};

Flames flames(TestWorld& w) {
  return {w.at("/TestFire/High").activeSelf(), w.at("/TestFire/Medium").activeSelf(),
          w.at("/TestFire/Low").activeSelf()};
}

void reports(TestWorld& w, int n) {
  for (int i = 0; i < n; ++i) w.engine().raiseParticleCollision(w.at("/TestFire"), w.at("/Robot/Shower"));
}

TEST(MyParticleSystemTest, FlamesStepDownOnTheTwentySixthFiftyFirstAndHundredFirstReport) {
  struct Case {
    int report;  // total reports so far, from a count of 0
    Flames expected;
  };
  const Case cases[] = {
      {25, {true, false, false}},  {26, {false, true, false}},  {50, {false, true, false}},
      {51, {false, false, true}},  {100, {false, false, true}}, {101, {false, false, false}},
      {150, {false, false, false}},
  };
  TestWorld w;
  GameConstants::activeLevel = 3;  // a level whose fires have no follow-up
  w.loadJson("GamePlay", missionScene(kTestFire));
  w.run(4.3);
  int sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    reports(w, c.report - sent);
    sent = c.report;
    EXPECT_EQ(flames(w), c.expected);
    EXPECT_EQ(GameConstants::hitCount, c.report);
    EXPECT_FLOAT_EQ(w.get<MyParticleSystem>("/TestFire").val, static_cast<float>(c.report - 1));
  }
}

// Real water: a hose sprays droplets at a burning box and the flames step
// down as the droplets land, on the 26th, 51st and 101st; a hose aimed past
// the box never touches the flames.
const char* kHosedFire = R"(,
  {"name": "TestFire", "position": [0, 0, 7], "components": [
     {"type": "Collider", "size": [3, 3, 2], "center": [0, 1.5, 0]},
     {"type": "MyParticleSystem", "gpm": "/GPM",
      "fireHigh": "/TestFire/High", "fireMedium": "/TestFire/Medium", "fireLow": "/TestFire/Low"}],
   "children": [{"name": "High"}, {"name": "Medium", "active": false}, {"name": "Low", "active": false}]},
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [80, 1, 80]}]},
  {"name": "Hose", "position": [0, 1.5, 0], "active": false,
   "components": [{"type": "WaterJet", "rate": 30, "range": 12}]})";

TEST(MyParticleSystemTest, DropletsOfAJetAimedAtTheFireStepItDownAndAJetAimedAwayDoesNot) {
  struct Case {
    const char* aim;
    float yaw;
    bool putsOut;
  };
  for (const Case& c : {Case{"at the fire", 0.0f, true}, Case{"past it", 40.0f, false}}) {
    SCOPED_TRACE(c.aim);
    TestWorld w;
    PhysicsBullet physics{w.engine()};
    GameConstants::activeLevel = 3;
    w.loadJson("GamePlay", missionScene(kHosedFire));
    physics.attach();
    w.run(4.3);
    GameConstants::hitCount = 0;
    w.at("/Hose").setEulerAngles({0, c.yaw, 0});
    w.at("/Hose").setActive(true);
    // The count when each weaker stage first shows.
    int atMedium = -1, atLow = -1, atOut = -1;
    for (int i = 0; i < 60 * 8 && atOut < 0; ++i) {
      w.step();
      Flames f = flames(w);
      if (f.medium && atMedium < 0) atMedium = GameConstants::hitCount;
      if (f.low && atLow < 0) atLow = GameConstants::hitCount;
      if (!f.high && !f.medium && !f.low && atOut < 0) atOut = GameConstants::hitCount;
    }
    if (c.putsOut) {
      // A step may land two droplets: the stage changed at the exact report,
      // the count read after the step may be one further.
      EXPECT_GE(atMedium, 26);
      EXPECT_LE(atMedium, 27);
      EXPECT_GE(atLow, 51);
      EXPECT_LE(atLow, 52);
      EXPECT_GE(atOut, 101);
      EXPECT_LE(atOut, 102);
    } else {
      EXPECT_EQ(GameConstants::hitCount, 0);
      EXPECT_EQ(flames(w), (Flames{true, false, false}));
    }
  }
}

// The count is shared: blows on a building earlier in the level shift the
// thresholds, and a count that starts past one never triggers it.
TEST(MyParticleSystemTest, ASharedCountShiftsOrSkipsTheThresholds) {
  {
    TestWorld w;
    GameConstants::activeLevel = 3;
    w.loadJson("GamePlay", missionScene(kTestFire));
    w.run(4.3);
    for (int i = 0; i < 3; ++i) w.engine().raiseTriggerEnter(w.at("/Levels/L3/Building"), w.at("/Robot/Fist"));
    reports(w, 22);
    EXPECT_EQ(flames(w), (Flames{true, false, false}));
    reports(w, 1);  // the 23rd report sees 25
    EXPECT_EQ(flames(w), (Flames{false, true, false}));
  }
  {
    TestWorld w;
    GameConstants::activeLevel = 3;
    w.loadJson("GamePlay", missionScene(kTestFire));
    w.run(4.3);
    GameConstants::hitCount = 26;  // jumped past the medium threshold
    reports(w, 24);
    EXPECT_EQ(flames(w), (Flames{true, false, false}));
    reports(w, 1);  // sees 50: low comes on, the full flame was never taken down
    EXPECT_EQ(flames(w), (Flames{true, false, true}));
    reports(w, 50);  // sees 100: out
    EXPECT_EQ(flames(w), (Flames{true, false, false}));
  }
}

TEST(MyParticleSystemTest, LevelsThreeFourAndSixPutAFireOutWithNothingAfter) {
  for (int level : {3, 4, 6}) {
    SCOPED_TRACE(level);
    TestWorld w;
    GameConstants::activeLevel = level;
    w.loadJson("GamePlay", missionScene(kTestFire));
    w.run(4.3);
    w.at("/Canvas").setActive(true);
    reports(w, 101);
    w.run(10.0);
    EXPECT_FALSE(w.at("/TestFire/Low").activeSelf());
    EXPECT_TRUE(w.at("/Robot").activeSelf());
    EXPECT_TRUE(w.at("/Canvas").activeSelf());
    EXPECT_FALSE(GameConstants::isLevelComplete);
    EXPECT_EQ(GameConstants::hitCount, 101);
  }
}

TEST(MyParticleSystemTest, ReportsAfterTheFireIsOutStartNoSecondFollowUp) {
  TestWorld w;
  GameConstants::activeLevel = 1;
  w.loadJson("GamePlay", missionScene(kTestFire));
  w.run(4.3);
  reports(w, 101);
  w.run(1.0);
  reports(w, 100);  // the count keeps rising but passes no threshold again
  w.run(5.6);       // 6.6 s after the fire went out
  EXPECT_TRUE(GameConstants::isLevelComplete);
  EXPECT_EQ(GameConstants::activeLevel, 2);
  EXPECT_EQ(GameConstants::hitCount, 201);
}

}  // namespace
}  // namespace snow::test
