/*
 * Each update builds the object's local rotation from the orientation saved at start, then the yaw
 * and pitch offsets. Starting from the saved value rather than the current one keeps the offsets
 * from adding up frame after frame. The start step must therefore run before the first update.
 */
#include "cameras/SmoothMouseLook.h"

#include "cameras/ClampAngle.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace snow {

void SmoothMouseLook::describe(TypeBuilder<SmoothMouseLook>& t) {
  t.field("axes", &SmoothMouseLook::axes)
      .field("sensitivityX", &SmoothMouseLook::sensitivityX)
      .field("sensitivityY", &SmoothMouseLook::sensitivityY)
      .field("minimumX", &SmoothMouseLook::minimumX)
      .field("maximumX", &SmoothMouseLook::maximumX)
      .field("minimumY", &SmoothMouseLook::minimumY)
      .field("maximumY", &SmoothMouseLook::maximumY)
      .field("rotationX", &SmoothMouseLook::rotationX)
      .field("rotationY", &SmoothMouseLook::rotationY);
}

void SmoothMouseLook::start() {
  // Keeps physics from turning the body against the rotation set here; an object without one is
  // simply skipped.
  if (auto* body = object().getComponent<RigidBody>()) body->setFreezeRotation(true);
  originalRotation = object().localRotation();
}

void SmoothMouseLook::update() {
  // Pitch about -x tilts up for a positive offset (x pitches down).
  switch (axes) {
    case RotationAxes::MouseXAndY: {
      // The clamped value goes back into the field, so an out-of-range offset does not persist.
      rotationX = ClampAngle(rotationX, minimumX, maximumX);
      rotationY = ClampAngle(rotationY, minimumY, maximumY);
      Quat yaw = math::angleAxis(rotationX, math::kUp);
      Quat pitch = math::angleAxis(rotationY, -math::kRight);
      object().setLocalRotation(originalRotation * yaw * pitch);
      break;
    }
    case RotationAxes::MouseX: {
      rotationX = ClampAngle(rotationX, minimumX, maximumX);
      object().setLocalRotation(originalRotation * math::angleAxis(rotationX, math::kUp));
      break;
    }
    default: {
      rotationY = ClampAngle(rotationY, minimumY, maximumY);
      // A negative angle about right equals a positive one about -right, so 30 tilts up 30
      // degrees, as in the combined case.
      object().setLocalRotation(originalRotation * math::angleAxis(-rotationY, math::kRight));
      break;
    }
  }
}

}  // namespace snow
