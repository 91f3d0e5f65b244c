// Orbit camera: keeps `target` centred `distance` units in front of it at
// the yaw and pitch it started with, plus a decaying spin from the scene's
// velocities. Depends on platform scene objects; skips while the target is
// unset or destroyed.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectRef.h"
#include "platform/TypeRegistry.h"

namespace snow {

class OrbitCam : public Behaviour {
 public:
  static void describe(TypeBuilder<OrbitCam>& t);

  // The engine calls this once, before the first frame: captures yaw/pitch.
  void start() override;
  // The engine calls this every frame, after all updates.
  void lateUpdate() override;

  ObjectRef target;
  float distance = 5.0f;
  float xSpeed = 120.0f;      // not read
  float ySpeed = 120.0f;      // not read
  float yMinLimit = -20.0f;   // bounds of the pitch
  float yMaxLimit = 80.0f;
  float distanceMin = 0.5f;   // not read
  float distanceMax = 15.0f;  // not read
  float smoothTime = 2.0f;    // decay rate of the velocities, per second
  float rotationYAxis = 0.0f; // yaw, degrees
  float rotationXAxis = 0.0f; // pitch, degrees
  float velocityX = 0.0f;     // yaw added per frame, degrees
  float velocityY = 0.0f;     // pitch subtracted per frame, degrees
};

}  // namespace snow
