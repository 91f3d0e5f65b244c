// Obstacles and finish triggers: the frozen vehicle, the blink, the crash
// sound, the stopped animation, and the level's end 3 s later.
#include <gtest/gtest.h>

#include <string>

#include "MissionScene.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// Appends to the scene from missionScene, so the leading comma must stay. The Animator sits on
// Barrier, the parent of Rock, so stopping it means searching upwards from the obstacle.
std::string obstacleScene(bool isAnimator) {
  return missionScene(std::string(R"(,
    {"name": "Barrier", "components": [{"type": "Animator"}], "children": [
      {"name": "Rock", "tag": "obstacle", "components": [
         {"type": "MeshRenderer", "materials": ["stone"]},
         {"type": "Obstacles", "gpm": "/GPM", "materialToRender": "flash", "isAnimator": )") +
                      (isAnimator ? "true" : "false") + R"(}]}]},
    {"name": "Finish", "tag": "End", "components": [{"type": "Obstacles", "gpm": "/GPM"}]},
    {"name": "Deer"})");
}

// Returns a reference to the name, so a caller comparing it across frames must keep a copy, as
// `frozen` does below.
const std::string& shownMaterial(TestWorld& w) { return w.get<MeshRenderer>("/Barrier/Rock").material()->name; }

TEST(ObstaclesTest, HittingAnObstacleFreezesBlinksSoundsAndFailsThreeSecondsLater) {
  struct Case {
    bool isAnimator;
    const char* line;
    float animatorSpeed;
  };
  // The logged line ends with the value of isAnimator, and only the true case brings the
  // animator's speed down to 0; the false case leaves it at 1.
  const Case cases[] = {{true, "info: player triggered True", 0.0f}, {false, "info: player triggered False", 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TestWorld w;
    GameConstants::activeLevel = 9;
    w.loadJson("GamePlay", obstacleScene(c.isAnimator));
    w.step();
    EXPECT_EQ(shownMaterial(w), "stone");

    // The truck's bumper (a child collider) hits; the body is on the truck.
    w.engine().raiseTriggerEnter(w.at("/Barrier/Rock"), w.at("/Truck/Bumper"));
    EXPECT_TRUE(w.log().contains("info: Obstacles:OnTriggerEnter: other is: Bumper"));
    EXPECT_TRUE(w.log().contains(c.line));
    EXPECT_EQ(w.log().contains("info: stop"), c.isAnimator);
    EXPECT_FLOAT_EQ(w.get<Animator>("/Barrier").speed(), c.animatorSpeed);
    EXPECT_TRUE(w.get<RigidBody>("/Truck").isKinematic());
    EXPECT_EQ(w.get<AudioSource>("/Sounds/Crash").playCount(), 1);

    // Each entry is checked before its half second runs, so the samples fall at 0, 0.5, 1, 1.5 and
    // 2 s. The first flash must therefore show at once on the hit, and the material swaps every
    // 0.5 s after that.
    const char* expected[] = {"flash", "stone", "flash", "stone", "flash"};
    for (const char* m : expected) {
      EXPECT_EQ(shownMaterial(w), m);
      w.run(0.5);
    }
    // 2.5 s now.
    w.run(0.4);
    // This is 2.9 s after the hit, just short of the end; the next 0.2 s lead to 3.1 s, just past
    // it.
    EXPECT_FALSE(w.at("/UI/Fail").activeInHierarchy());
    w.run(0.2);
    EXPECT_TRUE(w.at("/UI/Fail").activeInHierarchy());
    std::string frozen = shownMaterial(w);
    w.run(2.0);  // time stands still: so does the blink
    EXPECT_EQ(shownMaterial(w), frozen);
  }
}

// Each collider's entry is handled on its own, with no guard against a second one: two entries in
// the same frame give two crash sounds and two log lines.
TEST(ObstaclesTest, TwoCollidersOfTheVehicleStartTwoChains) {
  TestWorld w;
  GameConstants::activeLevel = 9;
  w.loadJson("GamePlay", obstacleScene(false));
  w.step();
  w.engine().raiseTriggerEnter(w.at("/Barrier/Rock"), w.at("/Truck/Bumper"));
  w.engine().raiseTriggerEnter(w.at("/Barrier/Rock"), w.at("/Truck/Cab"));
  EXPECT_EQ(w.get<AudioSource>("/Sounds/Crash").playCount(), 2);
  EXPECT_EQ(w.log().count("info: player triggered False"), 2u);
}

// Deer carries no tag, so both triggers log it and do nothing more. The obstacle has isAnimator
// set to give the missing "info: stop" a meaning, and the 4 s run outlasts the 3 s delay, so a
// wrongly started ending would show.
TEST(ObstaclesTest, OthersEnteringAreOnlyLogged) {
  TestWorld w;
  GameConstants::activeLevel = 9;
  w.loadJson("GamePlay", obstacleScene(true));
  w.step();
  w.engine().raiseTriggerEnter(w.at("/Barrier/Rock"), w.at("/Deer"));
  w.engine().raiseTriggerEnter(w.at("/Finish"), w.at("/Deer"));
  EXPECT_EQ(w.log().count("info: Obstacles:OnTriggerEnter: other is: Deer"), 2u);
  EXPECT_FALSE(w.log().contains("info: stop"));
  EXPECT_FALSE(w.get<RigidBody>("/Truck").isKinematic());
  w.run(4.0);
  EXPECT_EQ(shownMaterial(w), "stone");
  EXPECT_FALSE(w.at("/UI/Fail").activeInHierarchy());
  EXPECT_FALSE(GameConstants::isLevelComplete);
}

TEST(ObstaclesTest, TheFinishCompletesThreeSecondsAfterTheEntry) {
  TestWorld w;
  GameConstants::activeLevel = 9;
  w.loadJson("GamePlay", obstacleScene(false));
  w.step();
  // Switched on first, so that finding it off after the entry shows that the entry hid it.
  w.at("/Canvas").setActive(true);
  w.engine().raiseTriggerEnter(w.at("/Finish"), w.at("/Truck"));
  EXPECT_TRUE(w.log().contains("info: player triggered"));
  EXPECT_TRUE(w.get<RigidBody>("/Truck").isKinematic());
  EXPECT_FALSE(w.at("/Canvas").activeSelf());
  w.run(2.9);
  EXPECT_FALSE(GameConstants::isLevelComplete);
  w.run(0.2);
  EXPECT_TRUE(GameConstants::isLevelComplete);
  // Completing the level also moves activeLevel on by one, from the 9 set above to 10.
  EXPECT_EQ(GameConstants::activeLevel, 10);
}

}  // namespace
}  // namespace snow::test
