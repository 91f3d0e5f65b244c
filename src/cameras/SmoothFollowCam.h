// Chase camera: trails `distance` units behind `target` at `height` above
// it, easing its height and heading (the short way round) and looking at the
// target. Depends on platform scene objects; skips while the target is unset
// or destroyed.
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
};

}  // namespace snow
