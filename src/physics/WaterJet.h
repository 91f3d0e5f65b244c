// A water jet: while live, it sprays `rate` droplets a second from its
// object along its forward axis, tipped up by `elevation` degrees. The water
// leaves at the speed that carries it `range` world units on the level at
// the standard tilt (kElevation): raised, the player sends it further and
// higher (a roof), lowered, shorter (a car at his feet). The robot's
// controller turns `elevation` with the look input, within its bounds. The
// droplets fly on after the jet stops; each one that hits a solid collider
// is reported once to the hit object as a particle collision. The robot's
// water jet object carries it. A scene may set the rate from 0 to kMaxRate;
// the physics layer also bounds the droplets of one step
// (kMaxReportsPerStep) whatever the rate.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class WaterJet : public Component {
 public:
  static void describe(TypeBuilder<WaterJet>& t) {
    t.field("rate", &WaterJet::rate, 0.0f, kMaxRate)
        .field("range", &WaterJet::range, 0.1f, 500.0f)
        .field("spread", &WaterJet::spread, 0.0f, 30.0f)
        .field("elevation", &WaterJet::elevation, -30.0f, 60.0f)
        .field("minElevation", &WaterJet::minElevation, -30.0f, 60.0f)
        .field("maxElevation", &WaterJet::maxElevation, -30.0f, 60.0f);
  }
  static constexpr float kMaxRate = 1000.0f;     // droplets per second
  static constexpr int kMaxReportsPerStep = 64;  // droplets (so reports) a step: ~1000 a second
  float rate = 30.0f;    // droplets per second
  float range = 12.0f;   // world units on the level
  float spread = 2.0f;   // degrees of random scatter about the aim
  double pending = 0.0;  // droplets owed, carried between physics steps

  static constexpr float kElevation = 10.0f;  // degrees of tilt `range` is measured at
  float elevation = kElevation;   // degrees the spray is tipped up now
  float minElevation = -5.0f;     // the lowest and highest a player may aim it
  float maxElevation = 40.0f;
  // Raises (positive) or lowers the aim by `degrees`, within the bounds.
  void raiseAim(float degrees) {
    float lo = minElevation < maxElevation ? minElevation : maxElevation;
    float hi = minElevation < maxElevation ? maxElevation : minElevation;
    float e = elevation + degrees;
    elevation = e < lo ? lo : (e > hi ? hi : e);
  }
};

}  // namespace snow
