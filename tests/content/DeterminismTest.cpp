// The same level played twice by the autoplay bot, each time on a fresh
// engine: the truck and the robot pass the same places frame for frame and
// the log says the same, line for line. Fixed steps only, no wall clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ads/AdPlatform.h"
#include "ads/TestAdPlatform.h"
#include "game/Autoplay.h"
#include "physics/PhysicsBullet.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

struct Trace {
  std::vector<std::string> places;  // truck and robot, every half second, exact
  std::vector<std::string> log;
};

Trace playLevel(int level) {
  TestAdPlatform ads;
  AdPlatform::install(&ads);
  Trace t;
  {
    TestWorld w;  // starts the game record afresh
    GameConstants::activeLevel = level;
    GameConstants::isRoboActive = false;
    GameConstants::entryCheck = false;
    PhysicsBullet physics{w.engine()};
    physics.attach();
    w.loadShipped("GamePlay");
    Autoplay bot(w.engine(), level, &physics);
    char line[160];
    for (int frame = 0; frame < 120 * 60 && !bot.done(); ++frame) {
      bot.beforeFrame();
      w.step();
      if (frame % 30) continue;
      Vec3 a = w.at("/Truck").position(), b = w.at("/Robot").position();
      std::snprintf(line, sizeof line, "%d %a %a %a | %a %a %a", frame, a.x, a.y, a.z, b.x, b.y, b.z);
      t.places.emplace_back(line);
    }
    bot.endRun();
    t.log = w.log().lines();
  }
  AdPlatform::install(nullptr);
  return t;
}

TEST(DeterminismTest, TwoRunsOfAFireLevelPassTheSamePlacesAndWriteTheSameLog) {
  // Level 5: a drive, two fires put out with real droplets, two cut-scenes.
  Trace first = playLevel(5);
  Trace second = playLevel(5);
  ASSERT_GT(first.places.size(), 60u);
  EXPECT_EQ(first.places, second.places);
  EXPECT_EQ(first.log, second.log);
  bool complete = false;
  for (const std::string& l : first.log) complete = complete || l.rfind("info: autoplay: level 5 complete in ", 0) == 0;
  EXPECT_TRUE(complete) << first.log.back();
}

}  // namespace
}  // namespace snow::test
