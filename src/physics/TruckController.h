// The fire truck's driving: an arcade model over the truck's rigid body.
// Throttle comes from the "Vertical" axis (plus the on-screen pedals, which
// write "Throttle"), steering from "Horizontal" (plus the on-screen wheel or
// buttons, which write "Steer"). Steering turns the truck in proportion to
// its speed, so a standing truck does not spin. Does nothing while its body
// is kinematic (frozen by an obstacle or a pickup scene).
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class TruckController : public Component {
 public:
  static void describe(TypeBuilder<TruckController>& t);

  float maxSpeed = 16.0f;      // world units per second, forward
  float maxReverse = 5.0f;     // world units per second, backward
  float acceleration = 8.0f;   // units per second squared under full throttle
  float braking = 14.0f;       // units per second squared when throttle opposes motion
  float drag = 2.0f;           // units per second squared with no throttle
  float turnRate = 70.0f;      // degrees per second at full speed and full lock

  float speed() const { return speed_; }

  // Every frame while live: reads the controls and sets the body's velocity.
  void update() override;

 private:
  float speed_ = 0.0f;
};

}  // namespace snow
