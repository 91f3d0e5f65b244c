// The robot's third-person controller: walking, jumping and punching over
// the robot's rigid body, plus the camera-input step.
//
// Walking: "Vertical" (plus the on-screen pad's "Throttle") moves the robot
// along its facing, "Horizontal" (plus "Steer") turns it. Jumping: the Space
// key or the jump() operation, only while the robot stands on something
// (RigidBody::onGround, or for kLedgeGraceSeconds after it left an edge);
// never again in the air. Punching: the F key or the punch() operation sets the animator's
// bool "isPunching" for `punchSeconds`; the punch clip swings the fist
// collider (tag "Ignore Ragdoll") into what stands in front.
//
// Aiming: while the robot is in play, "Mouse Y" (the mouse, the right stick
// and a drag on touch all write it) raises and lowers the WaterJet under the
// robot by `aimSensitivity` degrees per unit, within the jet's bounds.
//
// The camera-input step turns the assigned camera object by "Mouse X" /
// "Mouse Y" (yaw about world up, pitch clamped) and does nothing while the
// truck is in play (GameConstants::isRoboActive true), so the robot's camera
// takes no look input then. Walking and punching need a RigidBody on the
// same object; without one only the camera step runs.
#pragma once

#include <string_view>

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
  float moveSpeed = 4.5f;               // world units per second at full input
  float turnRate = 120.0f;              // degrees per second at full input
  float jumpSpeed = 6.5f;               // world units per second, upward, at take-off
  float punchSeconds = 0.4f;            // how long "isPunching" stays set per punch
  float aimSensitivity = 3.0f;          // jet degrees per unit of "Mouse Y"

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  bool punching() const { return punchLeft_ > 0.0f; }

  // Once before the first frame: take the camera's current yaw and pitch.
  void start() override;
  // Every frame while live: walking, jump and punch keys, then the camera step.
  void update() override;
  // Applies this frame's look input to the camera.
  void cameraInput();
  // Applies this frame's "Mouse Y" to the robot's water jet.
  void aimInput();
  // While a jet under the robot is on: asks the animator's arm solve to
  // point the forearm along the jet's aim this frame.
  void holdJet();
  // Buttons of the robot's controls.
  void jump();
  void punch();

 private:
  void walk(float dt);
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
  float punchLeft_ = 0.0f;  // seconds of the current punch still to run
  bool jumpWanted_ = false;
  // Upward speed a free jump would have now (m/s); above 0 only while rising.
  float rise_ = 0.0f;
  float airborne_ = 0.0f;  // seconds since the body last stood on something
  static constexpr float kLedgeGraceSeconds = 0.12f;
  bool spaceWasDown_ = false;
  bool fWasDown_ = false;
  float strideLeft_ = 0.0f;  // seconds to the next footstep sound
  static constexpr float kStrideSeconds = 0.42f;
};

class AudioSource;
// The first live AudioSource on `o` playing `clip`, or null: the robot's and
// the truck's controllers sound their steps, punches, engine and tyres
// through the sources their objects carry.
AudioSource* sourceOf(const SceneObject& o, std::string_view clip);

}  // namespace snow
