// The behaviours built for the levels, cameras and effects are in the shipped
// game where a player meets them: each is live (its object active) in a
// shipped scene at a moment the player reaches, and a few are checked for
// what the player sees of them. Levels 9 and 10, outside the level tiles,
// are won from a fresh start by the bot with any chosen machine, and their
// first transformation turns the truck into the robot where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ads/AdPlatform.h"
#include "ads/TestAdPlatform.h"
#include "game/Autoplay.h"
#include "physics/PhysicsBullet.h"
#include "platform/Component.h"
#include "platform/Ui.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// A shipped scene on a fresh engine with physics; `level` is what the level
// selection would have written (for the gameplay scene).
struct SceneRun {
  SceneRun(const std::string& scene, int level, int character = 1) {
    AdPlatform::install(&ads);
    GameConstants::activeLevel = level;
    GameConstants::activeCharacter = character;
    GameConstants::isRoboActive = false;  // as the last level left it: the robot
    GameConstants::entryCheck = false;
    physics.attach();
    w.loadShipped(scene);
  }
  ~SceneRun() {
    AdPlatform::install(nullptr);
    GameConstants::activeCharacter = 1;
  }
  std::vector<std::string> errorLines() {
    std::vector<std::string> out;
    for (const auto& line : w.log().lines())
      if (line.rfind("error: ", 0) == 0) out.push_back(line);
    return out;
  }
  bool logged(const std::string& line) {
    const auto& lines = w.log().lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The live components of type `type` anywhere in the scene.
  std::vector<Component*> live(const std::string& type) {
    std::vector<Component*> out;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
      for (const auto& c : o.components())
        if (c->isLive() && c->typeName() == type) out.push_back(c.get());
      for (const auto& ch : o.children()) walk(*ch);
    };
    for (const auto& r : w.engine().roots()) walk(*r);
    return out;
  }
  // Lets the bot play until it is done; true if it won the level.
  bool botPlays(int level, double seconds, const std::function<void()>& eachFrame = {}) {
    Autoplay bot(w.engine(), level, &physics);
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !bot.done(); ++frame) {
      bot.beforeFrame();
      w.step();
      if (eachFrame) eachFrame();
    }
    bot.endRun();
    return bot.exitStatus() == 0 && w.at("/LevelCompletePanel").activeInHierarchy();
  }

  TestAdPlatform ads;
  TestWorld w;
  PhysicsBullet physics{w.engine()};
};

TEST(BehavioursInPlayTest, EachBehaviourIsLiveWhereThePlayerMeetsIt) {
  struct Case {
    const char* type;
    const char* scene;
    int level;       // gameplay scene only
    double seconds;  // played before looking
    const char* where;
  };
  const Case cases[] = {
      {"GarbageTruck", "GamePlay", 9, 1.0, "on the truck: its front hooks"},
      {"CraneAnimations", "GamePlay", 10, 1.0, "the crane of level 10"},
      {"Obstacles", "GamePlay", 2, 5.0, "road works on level 2's way to the checkpoint"},
      {"Obstacles", "GamePlay", 7, 5.0, "road works on level 7's avenue"},
      {"Traffic", "GamePlay", 5, 5.0, "cars at the north crossing"},
      {"BackLightsEffect", "GamePlay", 1, 5.0, "the truck's flashers"},
      {"DirectionArrowAnim", "GamePlay", 1, 5.0, "the truck's direction arrow"},
      {"CameraFacingBillboard", "GamePlay", 9, 1.0, "the sign over the lift bay"},
      {"OrbitCam", "MainMenu", 1, 1.0, "the main menu's camera"},
      {"SmoothMouseLook", "LevelSelection", 1, 1.0, "the level selection's camera"},
      {"CameraRotate", "CharacterSelection", 1, 1.0, "the character selection's camera"},
      {"CameraMovement", "VehicleSelection", 1, 1.0, "the vehicle selection's camera"},
      {"ObjectFollow", "VehicleSelection", 1, 1.0, "the vehicle selection's sky"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " in " + c.scene + " (" + c.where + ")");
    SceneRun run(c.scene, c.level);
    run.w.run(c.seconds);
    EXPECT_FALSE(run.live(c.type).empty());
    EXPECT_TRUE(run.errorLines().empty()) << run.errorLines().front();
  }
}

// The loading screen's ring (RadialLoadingBar) fills over the 3 s between
// the play control and the gameplay scene.
TEST(BehavioursInPlayTest, TheLoadingRingFillsWhileTheGameLoads) {
  SceneRun run("LevelSelection", 1);
  run.w.step();
  ASSERT_TRUE(run.w.get<Button>("/Canvas/Level1").click());
  ASSERT_TRUE(run.w.get<Button>("/Canvas/PlayBtn").click());
  run.w.step();
  ASSERT_FALSE(run.live("RadialLoadingBar").empty());
  auto& fill = run.w.get<Image>("/Canvas/Loading/RadialProgressBar/LoadingBar");
  EXPECT_LT(fill.fillAmount(), 0.05f);
  run.w.run(1.5);
  EXPECT_NEAR(fill.fillAmount(), 0.5f, 0.05f);
  run.w.run(1.4);
  EXPECT_GT(fill.fillAmount(), 0.95f);
}

// The main menu's camera swings in and settles on the menu's own view.
TEST(BehavioursInPlayTest, TheMainMenuCameraSwoopsInAndSettles) {
  SceneRun run("MainMenu", 1);
  SceneObject& cam = run.w.at("/MainCamera");
  run.w.step();
  float first = cam.eulerAngles().y;
  run.w.run(6.0);
  float settled = cam.eulerAngles().y;
  EXPECT_GT(std::fabs(std::remainder(first - settled, 360.0f)), 10.0f);
  EXPECT_LT(std::fabs(std::remainder(settled, 360.0f)), 1.5f);
  EXPECT_NEAR(cam.position().z, -11.0f, 0.3f);
}

// Levels 9 and 10 start with the truck at its start point; with the flag
// left at "robot" by an earlier level, the first transformation still puts
// the robot where the truck stands.
TEST(BehavioursInPlayTest, TheFirstTransformationOfLevelsNineAndTenMakesTheRobotWhereTheTruckIs) {
  for (int level : {9, 10}) {
    SCOPED_TRACE(level);
    SceneRun run("GamePlay", level);
    run.w.run(1.0);
    run.w.get<Button>("/Levels/L" + std::to_string(level) + "/Objective/Box/CloseBtn").click();
    SceneObject& truck = run.w.at("/Truck");
    const Vec3 at = truck.position();
    ASSERT_TRUE(run.w.get<Button>("/MainCanvas/TransformBtn").click());
    run.w.run(2.0);
    SceneObject& robot = run.w.at("/Robot");
    EXPECT_TRUE(robot.activeInHierarchy());
    EXPECT_FALSE(truck.activeInHierarchy());
    EXPECT_LT(std::hypot(robot.position().x - at.x, robot.position().z - at.z), 1.0f);
    EXPECT_FALSE(GameConstants::isRoboActive);
  }
}

// The pickup: the bot drives level 9 into the lift bay, the hooks take the
// skip over the cab, the barricade goes, and through the gate the level is
// won. Level 10's crane is worked to the civilian with each of the four
// machines a player can have chosen.
TEST(BehavioursInPlayTest, TheBotWinsThePickupAndTheCraneMissionFromAFreshStart) {
  {
    SceneRun run("GamePlay", 9);
    SceneObject* skip = &run.w.at("/Levels/L9/Barricade/Skip");
    const float restingHeight = skip->position().y;
    float highest = restingHeight;
    EXPECT_TRUE(run.botPlays(9, 120.0, [&] { highest = std::max(highest, skip->position().y); }));
    EXPECT_GT(highest, restingHeight + 3.0f) << "the hooks never lifted the skip";
    EXPECT_FALSE(skip->activeInHierarchy());  // tipped into the truck
    EXPECT_FALSE(run.w.at("/Levels/L9/Barricade/Blocks").activeInHierarchy());
    EXPECT_TRUE(run.logged("info: Obstacles:OnTriggerEnter: other is: Truck"));
    EXPECT_TRUE(run.errorLines().empty()) << run.errorLines().front();
  }
  for (int character = 1; character <= 4; ++character) {
    SCOPED_TRACE("machine " + std::to_string(character));
    SceneRun run("GamePlay", 10, character);
    EXPECT_TRUE(run.botPlays(10, 120.0));
    EXPECT_TRUE(run.w.at("/Levels/L10/Crane/Machine" + std::to_string(character)).activeInHierarchy());
    EXPECT_TRUE(run.logged("info: Obstacles:OnTriggerEnter: other is: Tip"));
    EXPECT_TRUE(run.errorLines().empty()) << run.errorLines().front();
  }
}

// At the crane bay the truck stops and the crane's own buttons turn the
// chosen machine's parts while they are held, a degree a frame.
TEST(BehavioursInPlayTest, HoldingTheCraneButtonsTurnsTheMachinesParts) {
  SceneRun run("GamePlay", 10, 1);
  const std::string L = "/Levels/L10";
  {
    // The bot drives to the bay; it is stopped there, before it works the crane.
    Autoplay bot(run.w.engine(), 10, &run.physics);
    for (int f = 0; f < 60 * 60 && !run.w.at(L + "/CraneControls").activeInHierarchy(); ++f) {
      bot.beforeFrame();
      run.w.step();
    }
  }
  ASSERT_TRUE(run.w.at(L + "/CraneControls").activeInHierarchy());
  for (const char* axis : {"Horizontal", "Vertical", "CraneBody", "CraneArm", "CraneTool", "CraneScoop"})
    run.w.engine().input().setAxis(axis, 0.0f);
  EXPECT_FALSE(run.w.at("/MainCanvas/CarControls").activeInHierarchy());
  EXPECT_TRUE(run.w.at(L + "/CraneCam").activeInHierarchy());
  run.w.get<Button>(L + "/Objective/Box/CloseBtn").click();
  // What the windowed UI pass does each frame: held controls into the axes.
  run.w.engine().present = [&] { writeHeldAxes(run.w.engine().liveComponents(), run.w.engine().input()); };
  SceneObject& hand = run.w.at(L + "/Crane/Machine1/Mount/Body/Hand");
  SceneObject& body = run.w.at(L + "/Crane/Machine1/Mount/Body");
  run.w.step(2);
  const float handBefore = hand.localEulerAngles().x;
  const float bodyBefore = body.localEulerAngles().z;
  auto hold = [&](const std::string& button, int frames) {
    auto& b = run.w.get<HoldButton>(L + "/CraneControls/" + button);
    for (int f = 0; f < frames; ++f) {
      b.setHeld(true);
      run.w.step();
    }
    b.setHeld(false);
    run.w.step(3);
  };
  hold("ArmUp", 20);
  EXPECT_NEAR(hand.localEulerAngles().x, handBefore + 20.0f, 2.0f);
  hold("TurnRight", 30);
  EXPECT_NEAR(body.localEulerAngles().z, bodyBefore + 30.0f, 2.0f);
  run.w.step(30);  // let go: the parts stand
  EXPECT_NEAR(body.localEulerAngles().z, bodyBefore + 30.0f, 2.0f);
  EXPECT_TRUE(run.errorLines().empty()) << run.errorLines().front();
}

// Traffic stops for the player where level 5's route crosses the north
// crossing's little roundabout. (Level 8 now starts in the valley and
// reaches that street at no fixed time, so it proves nothing there.)
TEST(BehavioursInPlayTest, TrafficOnTheRouteOfLevelFiveStopsForThePlayer) {
  SceneRun run("GamePlay", 5);
  EXPECT_TRUE(run.botPlays(5, 200.0));
  EXPECT_TRUE(run.logged("info: Traffic Other: Player"));
}

}  // namespace
}  // namespace snow::test
