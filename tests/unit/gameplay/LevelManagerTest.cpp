// The level loader's timeline: the chosen level's root comes on, levels 1 to
// 8 fade at 3 s and switch to play at 4.2 s, levels 9 and 10 place the truck
// at once, test mode picks its own level, other levels do nothing, and a
// pause holds everything.
#include <gtest/gtest.h>

#include "support/Near.h"

#include "gameplay/DialogScript.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/Timer.h"
#include "platform/Ui.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

void registerManager(TypeRegistry& t) {
  if (!t.find("GamePlayManager")) t.add<GamePlayManager>("GamePlayManager");
}

Vec3 startPosition(int level) { return Vec3(10.0f * level, 0.5f, -3.0f * level); }
float startYaw(int level) { return 20.0f * level; }

// Ten inactive level roots (2, 5, 7 and 8 with an intro cut-scene), ten
// start points, the truck with its camera and controls switched off, the
// heads-up display on, the objective box off, and a clock.
std::string gameplayScene(const std::string& loaderExtra = "", int levelCount = 10) {
  std::string roots;
  std::string starts;
  std::string levelRefs;
  std::string startRefs;
  for (int l = 1; l <= 10; ++l) {
    bool intro = l == 2 || l == 5 || l == 7 || l == 8;
    roots += R"({"name": "L)" + std::to_string(l) + R"(", "active": false)" +
             (intro ? R"(, "children": [{"name": "Intro"}])" : "") + "},\n";
    Vec3 p = startPosition(l);
    starts += R"({"name": "S)" + std::to_string(l) + R"(", "position": [)" + std::to_string(p.x) + "," +
              std::to_string(p.y) + "," + std::to_string(p.z) + R"(], "rotation": [0, )" +
              std::to_string(startYaw(l)) + "," + "0]},\n";
    if (l <= levelCount) {
      levelRefs += std::string(l > 1 ? ", " : "") + "\"/L" + std::to_string(l) + "\"";
      startRefs += std::string(l > 1 ? ", " : "") + "\"/S" + std::to_string(l) + "\"";
    }
  }
  return R"({"objects": [)" + roots + starts + R"(
    {"name": "Truck", "active": false, "position": [1, 0, 1]},
    {"name": "MainCam", "active": false},
    {"name": "CarControls", "active": false},
    {"name": "Hud"},
    {"name": "Dialog", "active": false, "components": [
      {"type": "Text", "text": "scene text"},
      {"type": "DialogScript", "dialogText": "/Dialog", "gpm": "/GPM"}]},
    {"name": "Clock", "components": [{"type": "Text"}, {"type": "Timer", "text": "/Clock"}]},
    {"name": "GPM", "components": [{"type": "GamePlayManager", "player": "/Truck", "mainCam": "/MainCam",
      "carControls": "/CarControls", "mainCanvas": "/Hud", "dialogScript": "/Dialog", "lm": "/LM"}]},
    {"name": "LM", "components": [{"type": "LevelManager", "gpm": "/GPM",
      "levels": [)" + levelRefs + R"(], "startingPoints": [)" + startRefs + R"(],
      "level2cutScene": "/L2/Intro", "level5cutScene": "/L5/Intro",
      "level7cutScene": "/L7/Intro", "level8cutScene": "/L8/Intro")" + loaderExtra + R"(}]}
  ]})";
}

class LevelManagerTest : public ::testing::Test {
 protected:
  void load(int activeLevel, const std::string& loaderExtra = "") {
    GameConstants::activeLevel = activeLevel;
    w.loadJson("GamePlay", gameplayScene(loaderExtra));
  }
  bool active(const std::string& path) { return w.at(path).activeInHierarchy(); }
  int activeRoots() {
    int n = 0;
    for (int l = 1; l <= 10; ++l) n += w.at("/L" + std::to_string(l)).activeSelf() ? 1 : 0;
    return n;
  }
  float fade() { return w.engine().fade().amount(); }
  TestWorld w{registerManager};
};

TEST_F(LevelManagerTest, LevelsOneToEightFadeAtThreeSecondsAndSwitchToPlayAt4point2) {
  for (int l = 1; l <= 8; ++l) {
    SCOPED_TRACE(testing::Message() << "level " << l);
    TestWorld lw{registerManager};
    GameConstants::activeLevel = l;
    GameConstants::isRoboActive = false;
    lw.loadJson("GamePlay", gameplayScene());
    const std::string root = "/L" + std::to_string(l);
    bool hasIntro = l == 2 || l == 5 || l == 7 || l == 8;
    lw.step();
    EXPECT_TRUE(lw.at(root).activeSelf());

    // Intro: the timeline is counted from the loader's first frame.
    lw.run(2.95);
    EXPECT_EQ(lw.engine().fade().amount(), 0.0f);
    lw.run(0.1);
    EXPECT_GT(lw.engine().fade().amount(), 0.0f);
    lw.run(1.1);  // 4.15 s
    EXPECT_FALSE(lw.at("/Truck").activeSelf());
    EXPECT_FALSE(lw.at("/Dialog").activeSelf());
    EXPECT_TRUE(lw.at("/Hud").activeSelf());
    if (hasIntro) {
      EXPECT_TRUE(lw.at(root + "/Intro").activeSelf());
    }

    // Switch, under the darkening screen.
    lw.run(0.1);  // 4.25 s
    EXPECT_GT(lw.engine().fade().amount(), 0.5f);
    EXPECT_TRUE(lw.at("/Truck").activeSelf());
    EXPECT_TRUE(lw.at("/MainCam").activeSelf());
    EXPECT_TRUE(lw.at("/CarControls").activeSelf());
    EXPECT_FALSE(lw.at("/Hud").activeSelf());
    EXPECT_TRUE(lw.at("/Dialog").activeSelf());
    EXPECT_TRUE(GameConstants::isRoboActive);
    if (hasIntro) {
      EXPECT_FALSE(lw.at(root + "/Intro").activeSelf());
    }
    expectVecNear(lw.at("/Truck").position(), startPosition(l));
    expectVecNear(lw.at("/Truck").eulerAngles(), {0, startYaw(l), 0}, 1e-2f);
    EXPECT_TRUE(lw.at(root).activeSelf());

    // The objective box shows the level's text once its start has run.
    lw.step();
    EXPECT_NE(lw.get<Text>("/Dialog").text(), "scene text");

    // Black at 4.5 s, clear again by 5.8 s.
    lw.run(0.3);
    EXPECT_NEAR(lw.engine().fade().amount(), 1.0f, 1e-3f);
    lw.run(1.4);
    EXPECT_NEAR(lw.engine().fade().amount(), 0.0f, 1e-3f);
  }
}

TEST_F(LevelManagerTest, LevelsNineAndTenPlaceTheTruckAtOnceWithNoFadeAndNoDialog) {
  for (int l : {9, 10}) {
    for (bool robo : {false, true}) {
      SCOPED_TRACE(testing::Message() << "level " << l << " isRoboActive " << robo);
      TestWorld lw{registerManager};
      GameConstants::activeLevel = l;
      GameConstants::isRoboActive = robo;
      lw.loadJson("GamePlay", gameplayScene());
      lw.step();
      EXPECT_TRUE(lw.at("/L" + std::to_string(l)).activeSelf());
      expectVecNear(lw.at("/Truck").position(), startPosition(l));
      expectVecNear(lw.at("/Truck").eulerAngles(), {0, startYaw(l), 0}, 1e-2f);
      for (double t : {3.5, 1.0, 2.0}) {  // 3.5 s, 4.5 s, 6.5 s
        lw.run(t);
        EXPECT_EQ(lw.engine().fade().amount(), 0.0f);
      }
      EXPECT_FALSE(lw.at("/Dialog").activeSelf());
      EXPECT_FALSE(lw.at("/Truck").activeSelf());  // placed, not switched on
      EXPECT_TRUE(lw.at("/Hud").activeSelf());
      EXPECT_TRUE(GameConstants::isRoboActive);  // the placed truck is the form in play
    }
  }
}

TEST_F(LevelManagerTest, TestModePlaysItsOwnLevelWhateverTheMenusChose) {
  load(2, R"(, "testMode": true, "level": 5)");
  EXPECT_EQ(GameConstants::activeLevel, 5);  // set at creation, before any start
  w.step();
  EXPECT_EQ(activeRoots(), 1);
  EXPECT_TRUE(w.at("/L5").activeSelf());
  EXPECT_EQ(w.get<Timer>("/Clock").timeLeft, 160.0f);  // level 5's time
  w.run(4.3);
  EXPECT_EQ(w.get<Text>("/Dialog").text(),
            "Petrol Pump is on Fire, extinguish the fire ! then go to city shop to extinguish fire over there!");
  expectVecNear(w.at("/Truck").position(), startPosition(5));
  EXPECT_EQ(GameConstants::activeLevel, 5);
}

TEST_F(LevelManagerTest, TestModeOffKeepsTheMenusLevel) {
  load(3, R"(, "testMode": false, "level": 5)");
  w.step();
  EXPECT_EQ(GameConstants::activeLevel, 3);
  EXPECT_TRUE(w.at("/L3").activeSelf());
  EXPECT_EQ(activeRoots(), 1);
}

// An activeLevel with no level (11 after level 10's next button) activates
// no root and schedules nothing: the scene sends the player back to the
// level selection at the end of its first frame.
TEST_F(LevelManagerTest, LevelOutsideOneToTenActivatesNothingAndGoesBackToTheLevelSelection) {
  for (int l : {0, 11, -1}) {
    SCOPED_TRACE(testing::Message() << "level " << l);
    TestWorld lw{registerManager};
    lw.engine().addSceneSource("LevelSelection", R"({"objects": [{"name": "Tiles"}]})");
    GameConstants::activeLevel = l;
    lw.loadJson("GamePlay", gameplayScene());
    for (int r = 1; r <= 10; ++r) EXPECT_FALSE(lw.at("/L" + std::to_string(r)).activeSelf());
    EXPECT_EQ(lw.engine().fade().amount(), 0.0f);
    lw.step();
    EXPECT_EQ(lw.engine().activeSceneName(), "LevelSelection");
    EXPECT_TRUE(lw.log().contains("info: no level " + std::to_string(l) + ": back to the level selection"));
    lw.run(6.0);
    EXPECT_EQ(lw.engine().fade().amount(), 0.0f);
    for (const auto& line : lw.log().lines()) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
  }
}

TEST_F(LevelManagerTest, PauseHoldsTheIntroTimeline) {
  load(1);
  w.step();
  w.run(2.0);
  w.engine().clock().setTimeScale(0.0);
  w.run(10.0);
  EXPECT_EQ(fade(), 0.0f);
  EXPECT_FALSE(w.at("/Truck").activeSelf());
  w.engine().clock().setTimeScale(1.0);
  w.run(1.1);  // 3.1 s of scaled time
  EXPECT_GT(fade(), 0.0f);
  EXPECT_FALSE(w.at("/Truck").activeSelf());
  // Paused again inside the fade: the overlay and the switch both wait.
  w.engine().clock().setTimeScale(0.0);
  float held = fade();
  w.run(5.0);
  EXPECT_EQ(fade(), held);
  EXPECT_FALSE(w.at("/Truck").activeSelf());
  w.engine().clock().setTimeScale(1.0);
  w.run(1.2);  // 4.3 s
  EXPECT_TRUE(w.at("/Truck").activeSelf());
}

TEST_F(LevelManagerTest, RestartingTheLevelPlaysTheIntroAgain) {
  load(2);
  w.run(5.0);
  ASSERT_TRUE(w.at("/Truck").activeSelf());
  ASSERT_FALSE(w.at("/L2/Intro").activeSelf());
  w.get<GamePlayManager>("/GPM").restartGame();
  w.step();  // the reload happens at the end of this frame
  w.step();
  EXPECT_TRUE(w.at("/L2").activeSelf());
  EXPECT_TRUE(w.at("/L2/Intro").activeSelf());
  EXPECT_FALSE(w.at("/Truck").activeSelf());
  EXPECT_FALSE(w.at("/Dialog").activeSelf());
  EXPECT_EQ(w.get<Timer>("/Clock").timeLeft, 150.0f);  // a fresh timer, level 2's time
  w.run(4.3);
  EXPECT_FALSE(w.at("/L2/Intro").activeSelf());
  EXPECT_TRUE(w.at("/Truck").activeSelf());
  expectVecNear(w.at("/Truck").position(), startPosition(2));
}

TEST_F(LevelManagerTest, ShortLevelArrayIsReportedInsteadOfReadPastItsEnd) {
  GameConstants::activeLevel = 7;
  w.loadJson("GamePlay", gameplayScene("", 5));
  w.step();
  EXPECT_TRUE(w.log().contains("error: LevelManager on /LM: levels has no element 6 for level 7"));
  w.run(5.0);
  EXPECT_EQ(activeRoots(), 0);
  EXPECT_FALSE(w.at("/Truck").activeSelf());
}

}  // namespace
}  // namespace snow::test
