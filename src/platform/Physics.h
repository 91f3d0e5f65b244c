// Physics components as behaviours see them: colliders (solid or trigger)
// and rigid bodies that can be switched kinematic and rotation-frozen. The
// Bullet layer in physics/ simulates them and raises trigger, contact,
// particle and joint events through the world's entry points.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class Collider : public Component {
 public:
  static void describe(TypeBuilder<Collider>& t);
  int shape = 0;  // 0 box, 1 sphere, 2 capsule
  Vec3 center{0.0f};
  Vec3 size{1.0f};  // box extents; sphere/capsule use x as radius, y as height
  bool isTrigger = false;
};

class RigidBody : public Component {
 public:
  static void describe(TypeBuilder<RigidBody>& t);
  bool isKinematic() const { return kinematic; }
  void setKinematic(bool k) { kinematic = k; }
  bool freezeRotation() const { return frozenRotation; }
  void setFreezeRotation(bool f) { frozenRotation = f; }

  // Velocities a controller asks for; the physics layer applies them at its
  // next step and then writes the simulated velocity back into `velocity`.
  void setVelocity(Vec3 v) {
    velocity = v;
    velocityRequested = true;
  }
  void setAngularVelocity(Vec3 degreesPerSecond) {
    angularVelocity = degreesPerSecond;
    angularRequested = true;
  }

  float mass = 1.0f;
  bool useGravity = true;
  bool kinematic = false;
  bool frozenRotation = false;
  Vec3 velocity{0.0f};         // world units per second
  Vec3 angularVelocity{0.0f};  // degrees per second about world axes
  bool velocityRequested = false;
  bool angularRequested = false;
};

}  // namespace snow
