// The robot controller's camera-input step: look input turns its camera,
// except while the truck is in play.
#include <gtest/gtest.h>

#include "physics/CharacterController.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// The camera starts at a pitch of 10 degrees, inside the limits of -30 and 60, so both directions
// have room to turn.
const char* kRobot = R"({"objects": [
  {"name": "RoboCam", "rotation": [10, 0, 0]},
  {"name": "Robot", "components": [{"type": "CharacterController", "cameraObject": "/RoboCam",
                                    "lookSensitivity": 2, "minPitch": -30, "maxPitch": 60}]}]})";

TEST(CharacterControllerTest, LookInputTurnsTheCameraOnlyWhileTheRobotIsInPlay) {
  TestWorld w;
  w.loadJson("S", kRobot);
  SceneObject& cam = w.at("/RoboCam");

  GameConstants::isRoboActive = true;  // truck in play
  // Both axes are non-zero, so a turn about either one would show in the angles.
  w.engine().input().setAxis("Mouse X", 5.0f);
  w.engine().input().setAxis("Mouse Y", 5.0f);
  w.step();
  EXPECT_NEAR(cam.localEulerAngles().x, 10.0f, 1e-3f);
  EXPECT_NEAR(cam.localEulerAngles().y, 0.0f, 1e-3f);

  GameConstants::isRoboActive = false;  // robot in play
  w.engine().input().setAxis("Mouse X", 5.0f);
  w.engine().input().setAxis("Mouse Y", 2.0f);
  w.step();
  // Sensitivity 2 turns the input of 5 into a yaw of 10 degrees, and the input of 2 into 4 degrees
  // off the pitch: 10 - 4 = 6.
  EXPECT_NEAR(cam.localEulerAngles().y, 10.0f, 1e-2f);
  EXPECT_NEAR(cam.localEulerAngles().x, 6.0f, 1e-2f);  // mouse up looks up
}

// Each frame asks for 20 degrees, so the limit of -30 is reached on the second frame and the other
// 18 push against it. The way back shows that the limited value is what is stored: an unlimited
// sum would fall to -390 and return only to 10, not 60.
TEST(CharacterControllerTest, PitchStaysWithinItsLimits) {
  TestWorld w;
  w.loadJson("S", kRobot);
  GameConstants::isRoboActive = false;
  for (int i = 0; i < 20; ++i) {
    w.engine().input().setAxis("Mouse Y", 10.0f);
    w.step();
  }
  EXPECT_NEAR(w.get<CharacterController>("/Robot").pitch(), -30.0f, 1e-3f);
  for (int i = 0; i < 20; ++i) {
    w.engine().input().setAxis("Mouse Y", -10.0f);
    w.step();
  }
  EXPECT_NEAR(w.get<CharacterController>("/Robot").pitch(), 60.0f, 1e-3f);
}

}  // namespace
}  // namespace snow::test
