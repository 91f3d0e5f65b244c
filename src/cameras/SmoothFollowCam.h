// Chase camera: trails `distance` units behind `target` at `height` above
// it, easing its height and heading (the short way round) and looking at the
// target. Whatever solid stands between the target and that spot (a
// snowbank, a house, a wreck) pulls the camera in front of it at once; once
// the way is clear it eases back out. The way is swept with a ball of
// `clearance` from a point `pivotHeight` above the target, through the
// world's physics queries (nothing is ever in the way without physics);
// pulled in, the camera looks toward the pivot more than at the target's
// feet, so the view stays level.
// Depends on platform scene objects; skips while the target is unset or
// destroyed.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectRef.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SmoothFollowCam : public Behaviour {
 public:
  static void describe(TypeBuilder<SmoothFollowCam>& t);

  // The engine calls this every frame, after all updates, so the camera
  // sees where the target went this frame.
  void lateUpdate() override;

  ObjectRef target;
  float distance = 10.0f;        // horizontal distance behind the target
  float height = 5.0f;           // above the target's position
  float heightDamping = 2.0f;    // easing rate of the height, per second
  float rotationDamping = 3.0f;  // easing rate of the heading, per second
  float pivotHeight = 1.0f;      // where the view's way starts, above the target's position
  // Where the camera looks, above the target's position: the robot's camera
  // looks over its head, so a roof it sprays stays in the picture.
  float lookHeight = 0.0f;
  float clearance = 0.4f;        // radius of the ball swept along the way, world units
  float easeOut = 2.0f;          // rate the camera backs out again once clear, per second

  // Share of the full way the camera stands at now (1: not pulled in).
  float reach() const { return reach_; }
  // A blow that counted (the scene wires a building's hits here): the view
  // shakes for kShakeSeconds, fading out.
  void shake() { shakeLeft_ = kShakeSeconds; }
  static constexpr float kShakeSeconds = 0.3f;
  static constexpr float kShakeMetres = 0.12f;  // the jolt's size at its start

 private:
  float reach_ = 1.0f;
  float height_ = 0.0f;   // the eased height of the unpulled spot
  float heading_ = 0.0f;  // ... and its eased heading, degrees
  float shakeLeft_ = 0.0f;  // seconds of the current shake still to run
  bool offSpot_ = false;    // the last frame put the camera off its eased spot
};

}  // namespace snow
