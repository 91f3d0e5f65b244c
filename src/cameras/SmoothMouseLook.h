// Pins its object's local orientation, every frame, to the orientation it
// started with composed with two clamped offsets (yaw `rotationX`, pitch
// `rotationY`). Reads no input; the offsets come from the scene.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SmoothMouseLook : public Behaviour {
 public:
  // Which offsets apply. Any value other than 0 and 1 acts as MouseY.
  enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

  static void describe(TypeBuilder<SmoothMouseLook>& t);

  // The engine calls this once, before the first frame: stores the start
  // orientation (only once, also across deactivation).
  void start() override;
  // The engine calls this every frame.
  void update() override;

  RotationAxes axes = RotationAxes::MouseXAndY;
  float sensitivityX = 15.0f;  // not read
  float sensitivityY = 15.0f;  // not read
  float minimumX = -360.0f;
  float maximumX = 360.0f;
  float minimumY = -60.0f;
  float maximumY = 60.0f;
  float rotationX = 0.0f;  // yaw offset, degrees
  float rotationY = 0.0f;  // pitch offset, degrees; positive tilts up
  Quat originalRotation = math::identity();
};

}  // namespace snow
