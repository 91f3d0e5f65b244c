// Which pairs the Bullet layer's broadphase hands on. Header-only so the
// physics benchmark's bare world lets exactly the same pairs through.
#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace snow {

// Bullet's groups already keep two colliders without a rigid body apart. A
// kinematic body is a moving solid whose object carries it (a traffic car on
// its loop): it meets triggers of every kind and dynamic bodies, but a solid
// that is not dynamic (the ground, a wall, another kinematic car body) it
// passes without a contact.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!a || !b || !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return true;
    return !a->hasContactResponse() || !b->hasContactResponse();
  }
};

}  // namespace snow
