#include "platform/Physics.h"

namespace snow {

void Collider::describe(TypeBuilder<Collider>& t) {
  t.field("shape", &Collider::shape)
      .field("center", &Collider::center)
      .field("size", &Collider::size)
      .field("isTrigger", &Collider::isTrigger);
}

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  t.field("mass", &RigidBody::mass)
      .field("useGravity", &RigidBody::useGravity)
      .field("isKinematic", &RigidBody::kinematic)
      .field("freezeRotation", &RigidBody::frozenRotation)
      .field("velocity", &RigidBody::velocity);
}

}  // namespace snow
