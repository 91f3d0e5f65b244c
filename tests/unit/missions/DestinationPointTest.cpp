// Destination points beyond the level chains: the shared hit count, the
// hazard sensor, one-time checkpoints, level 7's repeating goal point,
// entryCheck across replays, progress-bar resets and the operations the
// scene calls itself (startNext, level 8's three stages, Complete2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/DialogScript.h"
#include "gameplay/GamePlayManager.h"
#include "missions/DestinationPoint.h"
#include "MissionScene.h"
#include "platform/Ui.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// Loads the fixture for `level` and lets the intro run into play.
void playLevel(TestWorld& w, int level, const std::string& extras = "") {
  GameConstants::activeLevel = level;
  w.loadJson("GamePlay", missionScene(extras));
  w.run(4.3);
}

const std::string& dialogText(TestWorld& w) { return w.get<Text>("/Dialog/Label").text(); }

void blows(TestWorld& w, const std::string& target, int n) {
  for (int i = 0; i < n; ++i) w.engine().raiseTriggerEnter(w.at(target), w.at("/Robot/Fist"));
}

TEST(DestinationPointTest, TheSixthBlowSwapsTheBuildingForItsRubbleOnly) {
  struct Case {
    int level;
    bool firstCleared;
    const char* target;
    const char* building;
    const char* rubble;  // empty: the building leaves none
  };
  const Case cases[] = {
      {3, false, "/Levels/L3/Building", "/Levels/L3/Building", "/Levels/L3/Stones"},
      {4, false, "/Levels/L4/Building", "/Levels/L4/Building", "/Levels/L4/Stones"},
      {6, false, "/Levels/L6/Building", "/Levels/L6/Building", "/Levels/L6/Stones"},
      // After the first rescue the same count topples the second building.
      {6, true, "/Levels/L6/SecondObj/Building1", "/Levels/L6/SecondObj/Building1", "/Levels/L6/SecondObj/Stones1"},
      {7, false, "/Levels/L7/SecondObj/Car", "/Levels/L7/SecondObj/Car", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    TestWorld w;
    playLevel(w, c.level);
    GameConstants::firstObjectiveCleared = c.firstCleared;
    w.at(c.target).parent()->setActive(true);  // the stage holding the target is up
    w.step();
    blows(w, c.target, 5);
    EXPECT_TRUE(w.at(c.building).activeSelf());
    if (*c.rubble) {
      EXPECT_FALSE(w.at(c.rubble).activeSelf());
    }
    blows(w, c.target, 1);
    EXPECT_FALSE(w.at(c.building).activeSelf());
    if (*c.rubble) {
      EXPECT_TRUE(w.at(c.rubble).activeSelf());
    }
    if (c.level == 6) {  // the other building of level 6 is untouched
      const char* other = c.firstCleared ? "/Levels/L6/Building" : "/Levels/L6/SecondObj/Building1";
      EXPECT_TRUE(w.at(other).activeSelf());
    }
    EXPECT_EQ(GameConstants::hitCount, 6);
  }
}

TEST(DestinationPointTest, BlowsOnAFireTargetOutsideItsLevelsOnlyCount) {
  const int levels[] = {1, 2, 5, 8, 9};
  for (int level : levels) {
    SCOPED_TRACE(level);
    TestWorld w;
    playLevel(w, level, R"(, {"name": "Target", "tag": "fire", "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]})");
    blows(w, "/Target", 7);
    EXPECT_EQ(GameConstants::hitCount, 7);
    EXPECT_TRUE(w.at("/Levels/L3/Building").activeSelf());
    EXPECT_TRUE(w.at("/Levels/L4/Building").activeSelf());
    EXPECT_TRUE(w.at("/Levels/L6/Building").activeSelf());
    EXPECT_TRUE(w.at("/Levels/L7/SecondObj/Car").activeSelf());
  }
}

// The count is shared with the water jet: water reports in the same level
// shift the sixth blow, and a count already past 6 never topples anything.
TEST(DestinationPointTest, WaterReportsShiftTheSixthBlowAndACountPastSixNeverTopples) {
  {
    TestWorld w;
    playLevel(w, 7);
    w.at("/Levels/L7/FirstObj").setActive(true);
    w.at("/Levels/L7/SecondObj").setActive(true);
    w.step();
    for (int i = 0; i < 2; ++i)
      w.engine().raiseParticleCollision(w.at("/Levels/L7/FirstObj/CarFire"), w.at("/Robot/Shower"));
    blows(w, "/Levels/L7/SecondObj/Car", 3);
    EXPECT_TRUE(w.at("/Levels/L7/SecondObj/Car").activeSelf());
    blows(w, "/Levels/L7/SecondObj/Car", 1);
    EXPECT_FALSE(w.at("/Levels/L7/SecondObj/Car").activeSelf());
  }
  {
    TestWorld w;
    playLevel(w, 3);
    GameConstants::hitCount = 6;
    blows(w, "/Levels/L3/Building", 10);
    EXPECT_TRUE(w.at("/Levels/L3/Building").activeSelf());
    EXPECT_FALSE(w.at("/Levels/L3/Stones").activeSelf());
  }
}

TEST(DestinationPointTest, HazardSensorExplodesHidesTheVehicleAndFailsTwoSecondsLater) {
  TestWorld w;
  playLevel(w, 2, R"(,
    {"name": "Van", "tag": "Player", "position": [4, 0, 0], "components": [
       {"type": "DestinationPoint", "gpm": "/GPM", "explosion": "/Van/Blast"}],
     "children": [{"name": "Blast", "active": false, "position": [0, 1, 0]}]},
    {"name": "Rock", "tag": "destroy"},
    {"name": "Snow"})");
  SceneObject& blast = w.at("/Van/Blast");
  // Anything but a "destroy" object leaves the vehicle alone.
  w.engine().raiseTriggerEnter(w.at("/Van"), w.at("/Snow"));
  EXPECT_TRUE(w.at("/Van").activeSelf());

  w.engine().raiseTriggerEnter(w.at("/Van"), w.at("/Rock"));
  EXPECT_EQ(blast.parent(), nullptr);  // stays visible where the van was
  EXPECT_TRUE(blast.activeInHierarchy());
  EXPECT_LT(glm::distance(blast.position(), Vec3(4, 1, 0)), 1e-4f);
  EXPECT_FALSE(w.at("/Van").activeSelf());
  w.run(1.9);
  EXPECT_FALSE(w.at("/UI/Fail").activeInHierarchy());
  w.run(0.2);  // the delayed Fail runs although its object is hidden
  EXPECT_TRUE(w.at("/UI/Fail").activeInHierarchy());
  EXPECT_EQ(w.engine().clock().timeScale(), 0.0);
  EXPECT_FALSE(GameConstants::isLevelComplete);
}

TEST(DestinationPointTest, ACheckpointReactsOnceEvenWhenShownAgain) {
  TestWorld w;
  playLevel(w, 3);
  auto& dialog = w.get<DialogScript>("/Dialog");
  dialog.hideObjBox();
  w.engine().raiseTriggerEnter(w.at("/Levels/L3/Checkpoint"), w.at("/Truck"));
  EXPECT_TRUE(w.at("/Levels/L3/Goal").activeSelf());
  EXPECT_FALSE(w.at("/Levels/L3/Checkpoint").activeSelf());
  EXPECT_TRUE(w.get<DestinationPoint>("/Levels/L3/Checkpoint").oneTimeCheck);

  dialog.hideObjBox();
  w.at("/Levels/L3/Goal").setActive(false);
  w.at("/Levels/L3/Checkpoint").setActive(true);
  w.step();
  w.engine().raiseTriggerEnter(w.at("/Levels/L3/Checkpoint"), w.at("/Truck"));
  EXPECT_FALSE(w.at("/Dialog").activeSelf());
  EXPECT_FALSE(w.at("/Levels/L3/Goal").activeSelf());
  EXPECT_TRUE(w.at("/Levels/L3/Checkpoint").activeSelf());
}

// Level 7's goal point stays up: every entry fades and plays the closing
// scene again, and the level still completes once.
TEST(DestinationPointTest, LevelSevensGoalPointRepeatsButCompletesOnce) {
  TestWorld w;
  playLevel(w, 7);
  w.at("/Levels/L7/SecondObj").setActive(true);
  w.step();
  SceneObject& goal = w.at("/Levels/L7/SecondObj/Goal");
  w.engine().raiseTriggerEnter(goal, w.at("/Truck"));
  w.run(1.0);
  w.engine().raiseTriggerEnter(goal, w.at("/Truck"));
  EXPECT_TRUE(goal.activeSelf());
  w.run(6.1);  // the first Complete: 2 s + 5 s after the first entry
  EXPECT_TRUE(GameConstants::isLevelComplete);
  EXPECT_EQ(GameConstants::activeLevel, 8);
  EXPECT_EQ(w.log().count("info: DP Complete"), 1u);

  // The player closes the panel and time runs again: the second Complete
  // comes due, logs, and ends nothing.
  w.get<GamePlayManager>("/GPM").toggleComplatePanel(false);
  w.run(1.2);
  EXPECT_EQ(w.log().count("info: DP Complete"), 2u);
  EXPECT_EQ(GameConstants::activeLevel, 8);
  EXPECT_TRUE(w.get<DestinationPoint>("/Levels/L7/SecondObj/Goal").completeTimeCheck);
}

// entryCheck outlives the level: a replay of level 7 goes straight to the
// car's rescue, with the arrows left on.
TEST(DestinationPointTest, LevelSevensCheckpointOnAReplayAsksForTheRescueStraightAway) {
  TestWorld w;
  playLevel(w, 7);
  w.engine().raiseTriggerEnter(w.at("/Levels/L7/Checkpoint"), w.at("/Truck"));
  EXPECT_EQ(dialogText(w), "Transform into Robot and extinguish the Fire on Car !");
  EXPECT_TRUE(GameConstants::entryCheck);
  EXPECT_FALSE(w.at("/Arrow").activeSelf());

  playLevel(w, 3);  // another level in between: the flag stays
  EXPECT_TRUE(GameConstants::entryCheck);
  playLevel(w, 7);
  EXPECT_TRUE(w.at("/Arrow").activeSelf());
  w.engine().raiseTriggerEnter(w.at("/Levels/L7/Checkpoint"), w.at("/Truck"));
  EXPECT_EQ(dialogText(w), "Transform into Robot and Attack the Car to Rescue the Civilian inside!");
  EXPECT_TRUE(w.at("/Arrow").activeSelf());
  EXPECT_FALSE(w.at("/Levels/L7/Checkpoint").activeSelf());
  EXPECT_TRUE(w.at("/Levels/L7/FirstObj").activeSelf());
}

TEST(DestinationPointTest, LeavingResetsTheProgressBarOnlyForTheRightPairs) {
  struct Case {
    const char* point;
    const char* leaving;
    bool resets;
  };
  const Case cases[] = {
      {"/GoalPoint", "/Truck", true},      {"/GoalPoint", "/Trailer", false},
      {"/CheckPoint", "/Trailer", true},   {"/CheckPoint", "/Truck", false},
  };
  TestWorld w;
  playLevel(w, 9, R"(,
    {"name": "GoalPoint", "tag": "box", "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]},
    {"name": "CheckPoint", "tag": "basket", "components": [
       {"type": "DestinationPoint", "gpm": "/GPM", "nextDestination": "/Trailer"}]},
    {"name": "Trailer", "tag": "truck"})");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.point) + " left by " + c.leaving);
    w.at("/Canvas/Radial").setActive(true);
    w.get<Image>("/Canvas/Radial/Fill").setFillAmount(0.7f);
    w.engine().raiseTriggerExit(w.at(c.point), w.at(c.leaving));
    EXPECT_EQ(w.at("/Canvas/Radial").activeSelf(), !c.resets);
    EXPECT_FLOAT_EQ(w.get<Image>("/Canvas/Radial/Fill").fillAmount(), c.resets ? 0.0f : 0.7f);
  }
}

TEST(DestinationPointTest, StartNextGivesTheSecondCarInLevelOneThenCompletes) {
  TestWorld w;
  playLevel(w, 1);
  auto& point = w.get<DestinationPoint>("/Levels/L1/Checkpoint");
  point.startNext();
  EXPECT_EQ(dialogText(w), "Now Drive the Second Car into the Trailer Truck!");
  EXPECT_FALSE(w.at("/Canvas/Radial").activeSelf());
  EXPECT_TRUE(GameConstants::firstObjectiveCleared);
  point.startNext();
  w.run(0.5);
  EXPECT_FALSE(GameConstants::isLevelComplete);
  w.run(0.2);
  EXPECT_TRUE(GameConstants::isLevelComplete);
  EXPECT_TRUE(w.log().contains("info: DP Complete"));

  for (int level : {2, 7}) {
    TestWorld other;
    playLevel(other, level);
    other.get<DialogScript>("/Dialog").hideObjBox();
    other.get<DestinationPoint>("/Levels/L2/Checkpoint").startNext();
    other.run(1.0);
    EXPECT_FALSE(GameConstants::firstObjectiveCleared);
    EXPECT_FALSE(other.at("/Dialog").activeSelf());
    EXPECT_FALSE(GameConstants::isLevelComplete);
  }
}

// Level 8's closing scene, called by the scene three times, walks its stages.
TEST(DestinationPointTest, LevelEightsCompleteSceneAdvancesThroughThreeStages) {
  TestWorld w;
  playLevel(w, 8);
  auto& dialog = w.get<DialogScript>("/Dialog");
  dialog.hideObjBox();
  auto& point = w.get<DestinationPoint>("/Levels/L8/Checkpoint");
  struct Stage {
    const char* stretcher;
    const char* secondObj;
    const char* text;  // null: the level completes 5 s later
  };
  const Stage stages[] = {
      {"/Levels/L8/Stretcher1", "/Levels/L8/SecondObj1", "Now Goto the Hospital to Save Injured Civilians"},
      {"/Levels/L8/Stretcher2", "/Levels/L8/SecondObj2", "All the Beds are Ful, goto the another Hospital"},
      {"/Levels/L8/Stretcher3", nullptr, nullptr},
  };
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.stretcher);
    point.CompleteScene();
    EXPECT_FALSE(w.at("/Canvas").activeSelf());
    EXPECT_TRUE(w.at(s.stretcher).activeSelf());
    if (s.secondObj) {
      EXPECT_TRUE(w.at(s.secondObj).activeSelf());
    }
    if (s.text) {
      w.run(4.1);
      EXPECT_TRUE(w.at(s.stretcher).activeSelf());
      w.run(0.2);
      EXPECT_FALSE(w.at(s.stretcher).activeSelf());
      EXPECT_EQ(dialogText(w), s.text);
      EXPECT_FALSE(w.at("/Canvas").activeSelf());  // shown, then hidden again by the dialog
      dialog.hideObjBox();
      EXPECT_TRUE(w.at("/Canvas").activeSelf());
    } else {
      w.run(4.9);
      EXPECT_FALSE(GameConstants::isLevelComplete);
      w.run(0.2);
      EXPECT_TRUE(GameConstants::isLevelComplete);
    }
  }
  EXPECT_TRUE(GameConstants::secondObjectiveCleared);
}

TEST(DestinationPointTest, LevelSevensReturnToGameShowsTheSecondStageAndRestartsTheTruckCamera) {
  TestWorld w;
  playLevel(w, 7);
  w.at("/Levels/L7/Stretcher1").setActive(true);
  w.get<DestinationPoint>("/Levels/L7/Checkpoint").returnToGame();
  EXPECT_FALSE(w.at("/Levels/L7/Stretcher1").activeSelf());
  EXPECT_TRUE(w.at("/Levels/L7/SecondObj").activeSelf());
  EXPECT_EQ(dialogText(w), "Now Goto the Building on Fire and save the Civilians");
  EXPECT_FALSE(w.at("/Canvas").activeSelf());  // shown, then hidden again by the dialog
  w.at("/MainCam").setActive(false);
  w.run(3.1);  // cc: the truck is in play, so its camera comes back
  EXPECT_TRUE(GameConstants::isRoboActive);
  EXPECT_TRUE(w.at("/MainCam").activeSelf());
  EXPECT_FALSE(w.at("/RoboCam").activeSelf());

  // Level 5 returns through its fire; the point's returnToGame does nothing.
  TestWorld five;
  playLevel(five, 5);
  five.get<DialogScript>("/Dialog").hideObjBox();
  five.at("/Levels/L5/Stretcher1").setActive(true);
  five.get<DestinationPoint>("/Levels/L5/Checkpoint").returnToGame();
  EXPECT_TRUE(five.at("/Levels/L5/Stretcher1").activeSelf());
  EXPECT_FALSE(five.at("/Dialog").activeSelf());
}

// The closing scene of the levels whose goal points only give a text (the
// scene itself may call it): 1 and 2 play their stretcher scene and end 5 s
// later; level 5's first call shows the first rescue and the shop, fades at
// 3 s and, since level 5 returns through its fire, stays on that scene.
TEST(DestinationPointTest, CompleteSceneOfLevelsOneTwoAndFive) {
  struct Case {
    int level;
    bool firstCleared;
    std::vector<std::string> shown;
    bool completes;  // 5 s after the call
  };
  const Case cases[] = {
      {1, false, {"/Levels/L1/Stretcher"}, true},
      {2, false, {"/Levels/L2/Stretcher"}, true},
      {5, true, {"/Levels/L5/Stretcher2"}, true},
      {5, false, {"/Levels/L5/Stretcher1", "/Levels/L5/SecondObj"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.firstCleared ? ", second stage" : ""));
    TestWorld w;
    playLevel(w, c.level);
    w.get<DialogScript>("/Dialog").hideObjBox();
    w.run(2.0);  // the intro's fade has cleared
    GameConstants::firstObjectiveCleared = c.firstCleared;
    w.at("/Canvas/Radial").setActive(true);
    w.get<Image>("/Canvas/Radial/Fill").setFillAmount(0.5f);
    w.get<DestinationPoint>("/Levels/L" + std::to_string(c.level) + "/Checkpoint").CompleteScene();
    EXPECT_FALSE(w.at("/Canvas").activeSelf());
    EXPECT_FALSE(w.at("/Canvas/Radial").activeSelf());
    EXPECT_FLOAT_EQ(w.get<Image>("/Canvas/Radial/Fill").fillAmount(), 0.0f);
    for (const std::string& p : c.shown) EXPECT_TRUE(w.at(p).activeSelf()) << p;
    EXPECT_TRUE(w.at("/Robot").activeSelf());  // only levels 3 and 4 take the robot away
    EXPECT_EQ(GameConstants::firstObjectiveCleared, c.level == 5);  // levels 1 and 2 have no stages
    w.run(2.9);
    EXPECT_EQ(w.engine().fade().amount(), 0.0f);
    w.run(0.2);  // 3.1 s: the mid-scene fade, in level 5's first stage only
    EXPECT_EQ(w.engine().fade().amount() > 0.0f, !c.completes);
    w.run(1.8);  // 4.9 s
    EXPECT_FALSE(GameConstants::isLevelComplete);
    for (const std::string& p : c.shown) EXPECT_TRUE(w.at(p).activeSelf()) << p;
    EXPECT_FALSE(w.at("/Dialog").activeSelf());
    w.run(0.2);
    EXPECT_EQ(GameConstants::isLevelComplete, c.completes);
  }
}

// cc restarts the camera of the form in play: the truck's while isRoboActive
// is set, the robot's otherwise; the other camera is left as it is.
TEST(DestinationPointTest, CcRestartsTheCameraOfTheFormInPlay) {
  struct Case {
    bool truckInPlay;
    const char* restarted;
    const char* untouched;
  };
  for (const Case& c : {Case{true, "/MainCam", "/RoboCam"}, Case{false, "/RoboCam", "/MainCam"}}) {
    SCOPED_TRACE(c.restarted);
    TestWorld w;
    playLevel(w, 9);
    GameConstants::isRoboActive = c.truckInPlay;
    w.at(c.restarted).setActive(false);
    w.at(c.untouched).setActive(false);
    w.get<DestinationPoint>("/Levels/L1/Checkpoint").cc();
    EXPECT_TRUE(w.at(c.restarted).activeSelf());
    EXPECT_FALSE(w.at(c.untouched).activeSelf());
  }
}

TEST(DestinationPointTest, CompleteTwoShowsTheTruckAgainEveryNineSeconds) {
  TestWorld w;
  playLevel(w, 9);
  w.get<DestinationPoint>("/Levels/L1/Checkpoint").Complete2();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(w.at("/Truck").activeSelf());
    EXPECT_TRUE(w.at("/MainCam").activeSelf());
    w.at("/Truck").setActive(false);
    w.at("/MainCam").setActive(false);
    w.run(8.9);
    EXPECT_FALSE(w.at("/Truck").activeSelf());
    w.run(0.1 + 1.0 / 60.0);
  }
}

}  // namespace
}  // namespace snow::test
