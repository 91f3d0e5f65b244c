#include "physics/CharacterController.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
  t.field("cameraObject", &CharacterController::cameraObject)
      .field("lookSensitivity", &CharacterController::lookSensitivity)
      .field("minPitch", &CharacterController::minPitch)
      .field("maxPitch", &CharacterController::maxPitch);
}

void CharacterController::start() {
  if (!cameraObject) return;
  Vec3 e = cameraObject->localEulerAngles();
  yaw_ = e.y;
  // Euler read-back lies in [0, 360); pitch is kept in (-180, 180].
  pitch_ = e.x > 180.0f ? e.x - 360.0f : e.x;
}

void CharacterController::update() { cameraInput(); }

void CharacterController::cameraInput() {
  // isRoboActive is true while the truck is in play: the robot's camera
  // must not swing with look input meant for the truck.
  if (GameConstants::isRoboActive || !cameraObject) return;
  float dx = world().input().axis("Mouse X");
  float dy = world().input().axis("Mouse Y");
  if (dx == 0.0f && dy == 0.0f) return;
  yaw_ = math::wrap360(yaw_ + dx * lookSensitivity);
  // Mouse up looks up: a negative pitch about the right axis.
  pitch_ = std::clamp(pitch_ - dy * lookSensitivity, minPitch, maxPitch);
  cameraObject->setLocalEulerAngles(Vec3(pitch_, yaw_, 0.0f));
}

}  // namespace snow
