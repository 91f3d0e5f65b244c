#include "physics/TruckController.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void TruckController::describe(TypeBuilder<TruckController>& t) {
  t.field("maxSpeed", &TruckController::maxSpeed)
      .field("maxReverse", &TruckController::maxReverse)
      .field("acceleration", &TruckController::acceleration)
      .field("braking", &TruckController::braking)
      .field("drag", &TruckController::drag)
      .field("maxSteer", &TruckController::maxSteer)
      .field("steerAtTopSpeed", &TruckController::steerAtTopSpeed)
      .field("steerRate", &TruckController::steerRate)
      .field("suspensionRest", &TruckController::suspensionRest)
      .field("suspensionStiffness", &TruckController::suspensionStiffness)
      .field("wheels", &TruckController::wheels);
  t.check([](const TruckController& c) {
    return c.object().getComponent<RigidBody>() ? std::string()
                                                : std::string("needs a RigidBody on the same object");
  });
}

void TruckController::update() {
  const Input& in = world().input();
  throttle_ = std::clamp(in.axis("Vertical") + in.axis("Throttle"), -1.0f, 1.0f);
  steer_ = std::clamp(in.axis("Horizontal") + in.axis("Steer"), -1.0f, 1.0f);
  RigidBody* body = object().getComponent<RigidBody>();
  if (body && body->isKinematic()) {
    throttle_ = 0.0f;
    steer_ = 0.0f;
  }
}

void TruckController::onDisable() {
  throttle_ = 0.0f;
  steer_ = 0.0f;
}

}  // namespace snow
