// How long each mission fade takes to reach black: the goal points of
// levels 3 and 4 fade over 2.5 s, those of levels 6 and 7 over 2 s, a fire
// put out over 2 s, and the mid-scene and pickup fades over 1.5 s. One
// second into a fade of t seconds the overlay is 1/t of the way to black.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MissionScene.h"
#include "missions/DestinationPoint.h"
#include "missions/GarbageTruck.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

const char* kLifter = R"(,
  {"name": "Lifter", "components": [{"type": "Animator"},
     {"type": "GarbageTruck", "gpm": "/GPM", "trashCan": "/Lifter/Can", "hooks": "/Lifter/Can",
      "garbage": "/Lifter/Can"}],
   "children": [{"name": "Can"}]})";

void reachGoal(TestWorld& w, const std::string& goal) {
  w.at(goal).setActive(true);
  w.step();
  w.engine().raiseTriggerEnter(w.at(goal), w.at("/Truck"));
}

TEST(FadeLengthTest, EachMissionFadeTakesItsOwnTime) {
  struct Case {
    const char* name;
    int level;
    std::function<void(TestWorld&)> act;
    float seconds;  // the fade's length to black
  };
  const Case cases[] = {
      {"level 3 goal point", 3, [](TestWorld& w) { reachGoal(w, "/Levels/L3/Goal"); }, 2.5f},
      {"level 4 goal point", 4, [](TestWorld& w) { reachGoal(w, "/Levels/L4/Goal"); }, 2.5f},
      {"level 6 goal point", 6, [](TestWorld& w) { reachGoal(w, "/Levels/L6/Goal1"); }, 2.0f},
      {"level 7 goal point", 7,
       [](TestWorld& w) {
         w.at("/Levels/L7/SecondObj").setActive(true);
         reachGoal(w, "/Levels/L7/SecondObj/Goal");
       },
       2.0f},
      {"fire put out", 1,
       [](TestWorld& w) {
         for (int i = 0; i < 101; ++i)
           w.engine().raiseParticleCollision(w.at("/Levels/L1/Fire"), w.at("/Robot/Shower"));
       },
       2.0f},
      {"mid-scene fade", 5, [](TestWorld& w) { w.get<DestinationPoint>("/Levels/L5/Checkpoint").startFade(); }, 1.5f},
      {"pickup fade", 4, [](TestWorld& w) { w.get<GarbageTruck>("/Lifter").startFade(); }, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    GameConstants::activeLevel = c.level;
    w.loadJson("GamePlay", missionScene(kLifter));
    w.run(6.0);  // the intro's fade has cleared
    ASSERT_EQ(w.engine().fade().amount(), 0.0f);
    c.act(w);
    w.run(1.0);
    EXPECT_NEAR(w.engine().fade().amount(), 1.0f / c.seconds, 0.02f);
  }
}

}  // namespace
}  // namespace snow::test
