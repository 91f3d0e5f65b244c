// A water jet: while live, it sprays along its object's forward axis and
// reports particle collisions to the first collider within range, `rate`
// times per second of game time. The robot's water jet object carries it.
// A scene may set the rate from 0 to kMaxRate; the physics layer also
// bounds the reports of one step (kMaxReportsPerStep) whatever the rate.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class WaterJet : public Component {
 public:
  static void describe(TypeBuilder<WaterJet>& t) {
    t.field("rate", &WaterJet::rate, 0.0f, kMaxRate).field("range", &WaterJet::range);
  }
  static constexpr float kMaxRate = 1000.0f;     // reports per second
  static constexpr int kMaxReportsPerStep = 64;  // ~1000 a second at 60 steps
  float rate = 30.0f;   // reports per second
  float range = 12.0f;  // world units
  double pending = 0.0; // reports owed, carried between physics steps
};

}  // namespace snow
