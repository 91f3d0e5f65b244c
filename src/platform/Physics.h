// Physics components as behaviours see them: colliders (solid or trigger)
// and rigid bodies that can be switched kinematic and rotation-frozen. The
// Bullet layer in physics/ simulates them and raises trigger, contact,
// particle and joint events through the world's entry points.
#pragma once

#include <limits>

#include "platform/Component.h"
#include "platform/ObjectRef.h"
#include "platform/TypeRegistry.h"

namespace snow {

// The physics world's downward pull, m/s^2; particles fall by it too.
inline constexpr float kGravity = 9.81f;

class Collider : public Component {
 public:
  static void describe(TypeBuilder<Collider>& t);
  int shape = 0;  // 0 box, 1 sphere, 2 capsule
  Vec3 center{0.0f};
  Vec3 size{1.0f};  // box extents; sphere/capsule use x as radius, y as height
  bool isTrigger = false;
  // Tyre grip of this surface for the truck's wheels: 1 a dry road, about
  // 0.15 ice. Bodies sliding on it keep Bullet's own friction.
  float grip = 1.0f;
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
  // Written by the physics layer after each step: a solid collider touches
  // this body from below (a floor, a rock's top, a roof), so it stands on
  // something rather than hanging at the top of a jump.
  bool onGround = false;
};

// A ball joint: pins `anchor` (a point in its object's local frame) of the
// object's dynamic body to `connectedBody` (an object with a RigidBody) or,
// with none, to the place in the world where that point stood when the joint
// came to life. The body swings freely about the point, as a prop hung on a
// chain does. When the force the joint carries reaches `breakForce` (newtons)
// the physics layer breaks it: the joint lets go for good and the object's
// components hear onJointBreak with that force.
class Joint : public Component {
 public:
  static void describe(TypeBuilder<Joint>& t);
  bool isBroken() const { return broken_; }
  // The physics layer calls this once, when it lets the joint go.
  void markBroken() { broken_ = true; }

  ObjectRef connectedBody;
  Vec3 anchor{0.0f};
  float breakForce = std::numeric_limits<float>::infinity();

 private:
  bool broken_ = false;
};

}  // namespace snow
