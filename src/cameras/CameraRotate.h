// Orbit camera with mouse orbit (primary button), zoom drag (middle button
// with left Alt and left Control), scroll zoom proportional to the distance,
// and automatic circling after `rotateOnOff` of idle time. Rates use a fixed
// step of 0.02 per frame, not the frame time, so its speed follows the frame
// rate. Creates a "Cam Target" object when no target is set.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/TypeRegistry.h"

namespace snow {

class CameraRotate : public Behaviour {
 public:
  static void describe(TypeBuilder<CameraRotate>& t);

  // The engine calls this each time the behaviour becomes enabled (its first
  // activation included): runs Init.
  void onEnable() override;
  // The engine calls this once, before the first frame: runs Init again.
  void start() override;
  // The engine calls this every frame, after all updates.
  void lateUpdate() override;

  // Captures distance, orientation and angles from the object; creates the
  // target when none is set. Does not move the object.
  void Init();

  ObjectRef targetObject;
  Vec3 targetOffset{0.0f};
  float averageDistance = 5.0f;
  float maxDistance = 20.0f;
  float minDistance = 0.6f;
  float xSpeed = 200.0f;
  float ySpeed = 200.0f;
  int yMinLimit = -80;
  int yMaxLimit = 80;
  int zoomSpeed = 40;
  float panSpeed = 0.3f;  // not read
  float zoomDampening = 5.0f;
  float rotateOnOff = 1.0f;  // idle time before circling; <= 0 turns it off
  float xDeg = 0.0f;
  float yDeg = 0.0f;
  float currentDistance = 0.0f;
  float desiredDistance = 0.0f;
  Quat currentRotation = math::identity();
  Quat desiredRotation = math::identity();
  Quat rotation = math::identity();
  Vec3 position{0.0f};
  float idleTimer = 0.0f;   // idle time, 0.02 per frame
  float idleSmooth = 0.0f;  // ramp of automatic circling, 0 to 1

  // The fixed per-frame step of every rate.
  static constexpr float kStep = 0.02f;
};

}  // namespace snow
