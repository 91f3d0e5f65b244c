// The robot's third-person controller (stub until the full character
// physics lands): for now only its camera-input step, which turns the
// assigned camera object by the "Mouse X" / "Mouse Y" look input (yaw about
// world up, pitch clamped). The step does nothing while the truck is in play
// (GameConstants::isRoboActive true), so the robot's camera takes no look
// input then.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;

class CharacterController : public Component {
 public:
  static void describe(TypeBuilder<CharacterController>& t);

  SceneObject* cameraObject = nullptr;  // the camera (or rig) that look input turns
  float lookSensitivity = 3.0f;         // degrees per unit of look input
  float minPitch = -40.0f;              // degrees, looking up
  float maxPitch = 70.0f;               // degrees, looking down

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }

  // Once before the first frame: take the camera's current yaw and pitch.
  void start() override;
  // Every frame while live: the camera-input step.
  void update() override;
  // Applies this frame's look input to the camera.
  void cameraInput();

 private:
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
};

}  // namespace snow
