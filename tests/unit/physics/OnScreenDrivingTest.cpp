// Driving the truck with the on-screen controls only: the pedals and the
// steering buttons reach TruckController as the "Throttle" and "Steer" axes,
// and the steering-mode button decides whether the wheel or the buttons show.
#include <gtest/gtest.h>

#include <functional>

#include "ads/AdPlatform.h"
#include "ads/TestAdPlatform.h"
#include "gameplay/GamePlayManager.h"
#include "physics/PhysicsBullet.h"
#include "physics/SteeringModeSwitch.h"
#include "physics/TruckController.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "platform/VehicleControls.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// The truck, the HUD's car controls with both steering groups, and the
// manager whose steering-mode button flips the wheel-steering switch.
const char* kScene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [400, 1, 400]}]},
  {"name": "Truck", "position": [0, 0.9, 0], "components": [
    {"type": "Collider", "size": [2.4, 1.7, 6.3], "center": [0, 0.45, 0.1]},
    {"type": "RigidBody", "mass": 900}, {"type": "TruckController"}]},
  {"name": "Canvas", "children": [
    {"name": "CarControls", "components": [{"type": "SteeringModeSwitch",
        "wheel": "/Canvas/CarControls/Wheel", "buttons": "/Canvas/CarControls/SteerButtons",
        "tilt": "/Canvas/CarControls/SteerTilt"}],
     "children": [
      {"name": "Gas", "components": [{"type": "HoldButton", "axis": "Throttle", "value": 1, "rect": [0.85, 0.6, 0.1, 0.3]}]},
      {"name": "Brake", "components": [{"type": "HoldButton", "axis": "Throttle", "value": -1, "rect": [0.74, 0.7, 0.1, 0.2]}]},
      {"name": "Wheel", "components": [{"type": "SteeringWheel", "rect": [0.02, 0.6, 0.2, 0.35]}]},
      {"name": "SteerButtons", "children": [
        {"name": "Left", "components": [{"type": "HoldButton", "axis": "Steer", "value": -1, "rect": [0.02, 0.7, 0.09, 0.2]}]},
        {"name": "Right", "components": [{"type": "HoldButton", "axis": "Steer", "value": 1, "rect": [0.13, 0.7, 0.09, 0.2]}]}]},
      {"name": "SteerTilt", "active": false, "children": [
        {"name": "Level", "components": [{"type": "TiltSteering", "rect": [0.02, 0.8, 0.2, 0.1]}]}]},
      {"name": "ChangeControlsBtn", "components": [{"type": "Image", "picture": "steering_wheel"},
        {"type": "Button", "rect": [0.86, 0.3, 0.1, 0.08],
         "onClick": [{"target": "/GPM", "type": "GamePlayManager", "op": "changeControls"}]}]}]}]},
  {"name": "GPM", "components": [{"type": "GamePlayManager", "carControls": "/Canvas/CarControls",
    "changeControlsBtn": "/Canvas/CarControls/ChangeControlsBtn",
    "steeringBtn": "steering_wheel", "ButtonBtn": "steering_buttons", "tiltBtn": "steering_tilt"}]}
]})";

class OnScreenDriving : public ::testing::Test {
 protected:
  OnScreenDriving() { AdPlatform::install(&ads); }
  ~OnScreenDriving() override {
    AdPlatform::install(nullptr);
    VehicleControls::tiltSteering = false;
    VehicleControls::tiltAvailable = false;
    VehicleControls::wheelSteering = true;
  }
  void SetUp() override {
    VehicleControls::wheelSteering = true;
    VehicleControls::tiltSteering = false;
    VehicleControls::tiltAvailable = false;
    w.loadJson("GamePlay", kScene);
    physics.attach();
    // The UI pass of a windowed frame, after the late updates.
    w.engine().present = [this] { writeHeldAxes(w.engine().liveComponents(), w.engine().input()); };
    w.step();
  }
  TruckController& truck() { return w.get<TruckController>("/Truck"); }
  RigidBody& body() { return w.get<RigidBody>("/Truck"); }
  HoldButton& hold(const char* name) { return w.get<HoldButton>(std::string("/Canvas/CarControls/") + name); }
  bool shown(const char* name) { return w.at(std::string("/Canvas/CarControls/") + name).activeInHierarchy(); }

  TestAdPlatform ads{nullptr, 1.0, 3.0};
  TestWorld w;
  PhysicsBullet physics{w.engine()};
};

TEST_F(OnScreenDriving, TheGasPedalDrivesTheBrakeStopsAndLettingGoCoasts) {
  w.run(1.0);  // settle on the springs
  hold("Gas").setHeld(true);
  w.run(1.0);
  // Full throttle: about 1.75 m/s^2 for a second.
  EXPECT_GT(truck().speed(), 1.4f);
  EXPECT_LT(truck().speed(), 1.9f);
  EXPECT_GT(glm::dot(body().velocity, w.at("/Truck").forward()), 1.4f);

  hold("Gas").setHeld(false);
  w.step();  // the pass that lets go
  float coasting = truck().speed();
  w.run(0.5);
  // Drag only (0.8 m/s^2), no throttle left behind.
  EXPECT_NEAR(truck().speed(), coasting - 0.4f, 0.15f);

  hold("Brake").setHeld(true);
  w.run(1.0);
  EXPECT_LE(truck().speed(), 0.0f) << "the brake pedal stops the truck, then backs it up";
  hold("Brake").setHeld(false);
}

TEST_F(OnScreenDriving, SteeringButtonsTurnTheMovingTruck) {
  struct Case {
    const char* button;
    float sign;  // of the yaw rate: right turns clockwise from above, +y
  };
  // In wheel mode the buttons are hidden, and a hidden button does nothing.
  hold("Gas").setHeld(true);
  hold("SteerButtons/Right").setHeld(true);
  w.run(0.5);
  EXPECT_NEAR(body().angularVelocity.y, 0.0f, 0.5f);
  ASSERT_TRUE(w.get<Button>("/Canvas/CarControls/ChangeControlsBtn").click());
  w.step();
  ASSERT_TRUE(shown("SteerButtons"));
  EXPECT_FALSE(hold("SteerButtons/Right").held()) << "a button comes on screen let go";
  for (const Case& c : {Case{"SteerButtons/Left", -1.0f}, Case{"SteerButtons/Right", 1.0f}}) {
    SCOPED_TRACE(c.button);
    hold("Gas").setHeld(true);
    hold(c.button).setHeld(true);
    w.run(0.5);
    EXPECT_GT(body().angularVelocity.y * c.sign, 5.0f);
    hold(c.button).setHeld(false);
    w.run(1.0);
    EXPECT_LT(std::fabs(body().angularVelocity.y), 1.0f) << "no steer left over";
  }
}

TEST_F(OnScreenDriving, TheWheelAtFullLockAndTheRightButtonTurnTheTruckTheSameWay) {
  auto& wheel = w.get<SteeringWheel>("/Canvas/CarControls/Wheel");
  // From a standstill at the origin, gas and full right for two seconds;
  // the heading and the place it leads to, on the ground plane.
  auto turn = [&](const std::function<void(bool)>& steerRight) {
    w.at("/Truck").setPosition({0, 0.9f, 0});
    w.at("/Truck").setRotation(math::identity());
    w.run(1.0);
    hold("Gas").setHeld(true);
    steerRight(true);
    w.run(2.0);
    hold("Gas").setHeld(false);
    steerRight(false);
    Vec3 p = w.at("/Truck").position();
    float yaw = w.at("/Truck").eulerAngles().y;
    w.run(1.5);  // let the wheel spring back and the front wheels come straight
    return Vec3(p.x, yaw, p.z);
  };
  Vec3 byWheel = turn([&](bool on) {
    if (!on) return wheel.release();
    wheel.hold(Vec2(0, -1));
    wheel.hold(Vec2(1, 0));
    wheel.hold(Vec2(0, 1));  // past full lock: held at +1
  });
  ASSERT_TRUE(w.get<Button>("/Canvas/CarControls/ChangeControlsBtn").click());
  w.step();
  Vec3 byButton = turn([&](bool on) { hold("SteerButtons/Right").setHeld(on); });
  EXPECT_GT(byWheel.y, 12.0f) << "turned right";
  EXPECT_LT(byWheel.y, 180.0f);
  EXPECT_NEAR(byButton.y, byWheel.y, 1.0f);
  EXPECT_NEAR(byButton.x, byWheel.x, 0.1f);
  EXPECT_NEAR(byButton.z, byWheel.z, 0.1f);
}

TEST_F(OnScreenDriving, TheSteeringModeButtonSwapsTheWheelAndTheButtons) {
  struct Step {
    const char* what;
    bool wheelSteering;
  };
  // The first press of a level picks the buttons.
  const Step steps[] = {{"at the start", true}, {"first press", false}, {"second press", true},
                        {"third press", false}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].what);
    if (i > 0) {
      ASSERT_TRUE(w.get<Button>("/Canvas/CarControls/ChangeControlsBtn").click());
    }
    w.step();
    EXPECT_EQ(VehicleControls::wheelSteering, steps[i].wheelSteering);
    EXPECT_EQ(shown("Wheel"), steps[i].wheelSteering);
    EXPECT_EQ(shown("SteerButtons"), !steps[i].wheelSteering);
  }
}

// Where the phone reports its tilt, tilt steering comes third: wheel,
// buttons, tilt, wheel, each press showing the picture of the next mode.
// Picked, it takes the phone's tilt at that moment as its centre and steers
// the truck by the turn from there, as the wheel does.
TEST_F(OnScreenDriving, WithATiltSensorTheModeButtonAddsTiltSteeringThatSteersFromItsCentre) {
  VehicleControls::tiltAvailable = true;
  w.engine().input().setAxis("Tilt", 8.0f);  // the phone as the player holds it
  struct Step {
    const char* shows;
    const char* picture;
  };
  const Step steps[] = {{"SteerButtons", "steering_tilt"}, {"SteerTilt", "steering_wheel"},
                        {"Wheel", "steering_buttons"}, {"SteerButtons", "steering_tilt"}, {"SteerTilt", "steering_wheel"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shows);
    ASSERT_TRUE(w.get<Button>("/Canvas/CarControls/ChangeControlsBtn").click());
    w.step();
    for (const char* group : {"Wheel", "SteerButtons", "SteerTilt"})
      EXPECT_EQ(shown(group), std::string(group) == step.shows) << group;
    EXPECT_EQ(w.get<Image>("/Canvas/CarControls/ChangeControlsBtn").picture(), step.picture);
  }
  ASSERT_TRUE(VehicleControls::tiltSteering);
  w.step();
  EXPECT_FLOAT_EQ(w.engine().input().axis("Steer"), 0.0f) << "held as when it was picked: straight on";
  w.run(1.0);
  Vec3 start = w.at("/Truck").position();
  hold("Gas").setHeld(true);
  w.engine().input().setAxis("Tilt", 8.0f + 30.0f);  // turned right past full lock
  w.step();
  EXPECT_FLOAT_EQ(w.engine().input().axis("Steer"), 1.0f);
  w.run(2.0);
  Vec3 moved = w.at("/Truck").position() - start;
  EXPECT_GT(moved.x, 0.3f) << "the truck went right";
}

// The centre is the phone as held in the frame that first shows the level:
// tilting in the next one (a slow phone's frames are long) steers from it.
TEST_F(OnScreenDriving, TiltSteeringKeepsTheCentreItWasFirstShownWith) {
  VehicleControls::tiltAvailable = true;
  w.engine().input().setAxis("Tilt", 8.0f);
  for (int press = 0; press < 2; ++press) {
    ASSERT_TRUE(w.get<Button>("/Canvas/CarControls/ChangeControlsBtn").click());
    w.step();
  }
  ASSERT_TRUE(shown("SteerTilt"));
  EXPECT_FLOAT_EQ(w.engine().input().axis("Steer"), 0.0f);
  w.engine().input().setAxis("Tilt", 8.0f + 14.0f);
  w.step();
  EXPECT_NEAR(w.engine().input().axis("Steer"), 0.5f, 1e-5f) << "the centre moved to the first tilt";
}

// The tilt's turn from its centre as a steering value: a dead zone for a
// resting hand, full lock at fullTilt, the shorter way round a wrap.
TEST(TiltSteering, TurnsFromTheCentrePastTheDeadZoneToFullLock) {
  struct Case {
    float centre, reading, steer;
  };
  // deadZone 3, fullTilt 25: 22 degrees from the dead zone's edge to full lock.
  const Case cases[] = {{0, 0, 0},      {0, 2.9f, 0},   {0, -3, 0},      {0, 14, 0.5f},  {0, -14, -0.5f},
                        {0, 25, 1},     {0, 60, 1},     {10, 21, 0.3636364f}, {175, -170, 0.5454545f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre << " -> " << c.reading);
    TiltSteering tilt;
    tilt.sense(c.centre);
    EXPECT_NEAR(tilt.sense(c.reading), c.steer, 1e-5f);
  }
  TiltSteering tilt;
  tilt.sense(5.0f);
  tilt.recentre();
  EXPECT_FLOAT_EQ(tilt.sense(20.0f), 0.0f) << "a new centre";
}

TEST_F(OnScreenDriving, HiddenCarControlsFollowASwitchFlippedMeanwhileWhenShownAgain) {
  // The truck's controls are off while the robot is in play; the switch is
  // global and may change meanwhile (a new level keeps it).
  w.at("/Canvas/CarControls").setActive(false);
  VehicleControls::wheelSteering = false;
  w.step();
  w.at("/Canvas/CarControls").setActive(true);
  // Right away, before any update: the first drawn frame shows the buttons.
  EXPECT_FALSE(shown("Wheel"));
  EXPECT_TRUE(shown("SteerButtons"));
}

TEST_F(OnScreenDriving, SwappingToTheButtonsWhileTheWheelIsTurnedLeavesNoSteer) {
  auto& wheel = w.get<SteeringWheel>("/Canvas/CarControls/Wheel");
  wheel.hold(Vec2(0, -1));
  wheel.hold(Vec2(1, 0));
  w.step();
  ASSERT_GT(w.engine().input().axis("Steer"), 0.5f);
  VehicleControls::wheelSteering = false;
  w.step(2);
  EXPECT_FALSE(wheel.held());
  EXPECT_FLOAT_EQ(wheel.angle(), 0.0f);
  EXPECT_FLOAT_EQ(w.engine().input().axis("Steer"), 0.0f);
}

}  // namespace
}  // namespace snow::test
