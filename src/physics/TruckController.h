// The fire truck's controls and what its raycast vehicle (RaycastTruck, run
// by the Bullet layer) reports back. Throttle comes from the "Vertical" axis
// (plus the on-screen pedals, which write "Throttle"), steering from
// "Horizontal" (plus the on-screen wheel or buttons, which write "Steer"), so
// keys, pedals, wheel, buttons and a gamepad all drive the same way. Throttle
// against the direction of travel brakes; once the truck stands it drives
// the other way. Does nothing while its body is kinematic (frozen by an
// obstacle or a pickup scene).
//
// Sound: an AudioSource with clip "engine" on the truck's object takes a
// pitch that follows the speed; one with clip "skid" plays while the tyres
// slide.
//
// Speeds in world units (metres) per second, accelerations in m/s^2, angles
// in degrees. The defaults give a top speed of 80 km/h.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;

class TruckController : public Component {
 public:
  static void describe(TypeBuilder<TruckController>& t);

  float maxSpeed = 22.2f;      // forward top speed (80 km/h)
  float maxReverse = 5.0f;     // backward top speed
  float acceleration = 3.5f;   // drive force per unit mass under full throttle
  float braking = 9.0f;        // deceleration the brakes ask of the tyres
  float drag = 0.8f;           // rolling and air drag with no throttle
  float maxSteer = 32.0f;      // front wheel angle at full lock, standing
  float steerAtTopSpeed = 7.0f;  // full-lock angle at top speed (no spin-outs)
  float steerRate = 120.0f;    // how fast the front wheels swing, degrees/s
  float suspensionRest = 0.35f;  // spring length at rest, world units
  float suspensionStiffness = 28.0f;  // spring force per unit mass per unit of compression
  // The visible wheels (children of the truck); their local positions and
  // scales place the wheel rays. Empty: four wheels under the chassis box.
  std::vector<SceneObject*> wheels;

  // Forward speed along the truck's nose, world units per second.
  float speed() const { return speed_; }
  // 0 rolling .. 1 every tyre sliding; the skid sound and tests read it.
  float skid() const { return skid_; }
  int wheelsOnGround() const { return wheelsOnGround_; }
  // The inputs of the latest frame, each in -1..1.
  float throttleInput() const { return throttle_; }
  float steerInput() const { return steer_; }

  // Every frame while live: reads the controls. The vehicle applies them at
  // its next internal tick.
  void update() override;
  static constexpr float kIdlePitch = 0.8f;  // engine note standing
  static constexpr float kTopPitch = 2.6f;   // at top speed

  // The engine calls this when the truck leaves play: nothing stays pressed.
  void onDisable() override;

  // The raycast vehicle writes these after each physics step.
  void setReport(float speed, float skid, int onGround) {
    speed_ = speed;
    skid_ = skid;
    wheelsOnGround_ = onGround;
  }

 private:
  void sound();
  float throttle_ = 0.0f;
  float steer_ = 0.0f;
  float speed_ = 0.0f;
  float skid_ = 0.0f;
  int wheelsOnGround_ = 0;
};

}  // namespace snow
