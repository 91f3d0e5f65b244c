/*
 * Turns one frame's input into camera motion. Each update applies the scroll axis, the arrow keys
 * and a primary-button drag in turn, straight to the object. The heading between drags lives in
 * rotationX and rotationY, since each dragged frame rebuilds the whole local rotation from them.
 */
#include "cameras/CameraMovement.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void CameraMovement::describe(TypeBuilder<CameraMovement>& t) {
  t.field("speed", &CameraMovement::speed)
      .field("zoomSpeed", &CameraMovement::zoomSpeed)
      .field("minX", &CameraMovement::minX)
      .field("maxX", &CameraMovement::maxX)
      .field("minY", &CameraMovement::minY)
      .field("maxY", &CameraMovement::maxY)
      .field("sensX", &CameraMovement::sensX)
      .field("sensY", &CameraMovement::sensY)
      .field("rotationY", &CameraMovement::rotationY)
      .field("rotationX", &CameraMovement::rotationX);
}

void CameraMovement::update() {
  const Input& in = world().input();
  float dt = static_cast<float>(world().clock().deltaTime());
  SceneObject& self = object();

  // Scrolling raises and advances by equal amounts along the world axes,
  // whatever the heading.
  float s = in.axis("Mouse ScrollWheel");
  self.translate(Vec3(0.0f, s * zoomSpeed, s * zoomSpeed));

  // Each arrow independently, so opposite arrows cancel and two add up.
  if (in.key(Key::RightArrow)) self.translate(math::kRight * speed * dt);
  if (in.key(Key::LeftArrow)) self.translate(-math::kRight * speed * dt);
  if (in.key(Key::UpArrow)) self.translate(math::kForward * speed * dt);
  if (in.key(Key::DownArrow)) self.translate(math::kBack * speed * dt);

  if (in.mouseButton(0)) {
    // With sensX at 100 and a 0.02 s frame, an axis reading of 0.5 adds 1 degree.
    rotationX += in.axis("Mouse X") * sensX * dt;
    rotationY += in.axis("Mouse Y") * sensY * dt;
    // Clamping the stored angle, not just the applied one, lets a drag back from a limit respond
    // at once.
    rotationY = std::clamp(rotationY, minY, maxY);
    self.setLocalEulerAngles(Vec3(-rotationY, rotationX, 0.0f));
  }
}

}  // namespace snow
