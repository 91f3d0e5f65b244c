// Free camera: the scroll wheel raises and advances it, the arrow keys move
// it along the world axes, and dragging with the primary mouse button turns
// it. Depends on platform input and the clock; needs no references.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class CameraMovement : public Behaviour {
 public:
  static void describe(TypeBuilder<CameraMovement>& t);

  // The engine calls this every frame.
  void update() override;

  float speed = 2.0f;       // arrow-key travel, units per second
  float zoomSpeed = 2.0f;   // travel per unit of the scroll axis
  float minX = -360.0f;     // not read
  float maxX = 360.0f;      // not read
  float minY = -45.0f;      // bounds of rotationY
  float maxY = 45.0f;
  float sensX = 100.0f;     // degrees per second per unit of "Mouse X"
  float sensY = 100.0f;     // degrees per second per unit of "Mouse Y"
  float rotationY = 0.0f;   // accumulated pitch input, applied negated
  float rotationX = 0.0f;   // accumulated yaw, never wrapped
};

}  // namespace snow
