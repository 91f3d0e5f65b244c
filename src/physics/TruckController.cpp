#include "physics/TruckController.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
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
      .field("turnRate", &TruckController::turnRate);
  t.check([](const TruckController& c) {
    return c.object().getComponent<RigidBody>() ? std::string()
                                                : std::string("needs a RigidBody on the same object");
  });
}

void TruckController::update() {
  RigidBody* body = object().getComponent<RigidBody>();
  if (!body || body->isKinematic()) {
    speed_ = 0.0f;
    return;
  }
  float dt = static_cast<float>(world().clock().deltaTime());
  if (dt <= 0.0f) return;
  const Input& in = world().input();
  float throttle = std::clamp(in.axis("Vertical") + in.axis("Throttle"), -1.0f, 1.0f);
  float steer = std::clamp(in.axis("Horizontal") + in.axis("Steer"), -1.0f, 1.0f);

  if (throttle != 0.0f) {
    bool opposing = (throttle > 0.0f && speed_ < 0.0f) || (throttle < 0.0f && speed_ > 0.0f);
    speed_ += throttle * (opposing ? braking : acceleration) * dt;
  } else {
    float slow = drag * dt;
    speed_ = std::fabs(speed_) <= slow ? 0.0f : speed_ - std::copysign(slow, speed_);
  }
  speed_ = std::clamp(speed_, -maxReverse, maxSpeed);

  // Keep the vertical speed physics gave it (gravity, ramps).
  Vec3 forward = object().forward();
  forward.y = 0.0f;
  if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
  body->setVelocity(forward * speed_ + Vec3(0.0f, body->velocity.y, 0.0f));
  float yawRate = steer * turnRate * (speed_ / maxSpeed);
  body->setAngularVelocity(Vec3(0.0f, yawRate, 0.0f));
}

}  // namespace snow
