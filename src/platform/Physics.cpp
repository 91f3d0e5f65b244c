/*
 * Binds the scene field names of colliders, rigid bodies and joints to their members, and checks
 * that a joint has something to hold. A joint's checks run in order and the first failure's text
 * is returned; an empty string means it passed.
 */
#include "platform/Physics.h"

namespace snow {

void Collider::describe(TypeBuilder<Collider>& t) {
  t.field("shape", &Collider::shape)
      .field("center", &Collider::center)
      .field("size", &Collider::size)
      .field("isTrigger", &Collider::isTrigger)
      .field("grip", &Collider::grip);
}

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  t.field("mass", &RigidBody::mass)
      .field("useGravity", &RigidBody::useGravity)
      .field("isKinematic", &RigidBody::kinematic)
      .field("freezeRotation", &RigidBody::frozenRotation)
      .field("velocity", &RigidBody::velocity);
}

void Joint::describe(TypeBuilder<Joint>& t) {
  t.field("connectedBody", &Joint::connectedBody)
      .field("anchor", &Joint::anchor)
      .field("breakForce", &Joint::breakForce);
  t.check([](const Joint& j) -> std::string {
    // Negated so that NaN is refused as well as zero and negatives; the default, infinity, passes.
    if (!(j.breakForce > 0.0f)) return "field breakForce: a joint needs a break force above 0 (leave it out for one that never breaks)";
    if (!j.object().getComponent<RigidBody>() || !j.object().getComponent<Collider>())
      return "a joint needs a Collider and a RigidBody on its own object to hold";
    if (j.connectedBody.get() == &j.object()) return "field connectedBody: a joint cannot hold its object to itself";
    // An unset or destroyed connectedBody skips this test, since a joint without one is pinned to
    // the world.
    if (j.connectedBody && (!j.connectedBody->getComponent<RigidBody>() || !j.connectedBody->getComponent<Collider>()))
      return "field connectedBody: " + j.connectedBody->path() + " has no Collider and RigidBody to hold on to";
    return {};
  });
}

}  // namespace snow
