/*
 * Keeps a pool of flying water points and finds what each one strikes in a physics step. For each
 * droplet, step() integrates the motion, gathers candidate colliders from the broadphase and runs
 * an exact segment test on them. It keeps the smallest fraction along the path as the hit.
 * Colliding, expired and orphaned droplets are dropped by compacting the pool in place. Impact
 * points collect separately until takeSplashes() drains them.
 */
#include "physics/WaterDroplets.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>

#include "physics/BulletMath.h"

namespace snow {

namespace {

// Every collider whose bounds a droplet's path crosses, from the
// broadphase alone.
struct Crossed : btBroadphaseRayCallback {
  Crossed(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& list) : out(list) {
    btVector3 d = to - from;
    btScalar len = d.length();
    btVector3 dir = len > 0 ? d / len : btVector3(1, 0, 0);
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a huge inverse instead of a division by zero, so an axis-parallel
      // path still works in the broadphase's box test.
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // The direction is a unit vector, so the length is what ends the search at the droplet's new
    // position.
    m_lambda_max = len;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*>& out;
};

// Where along from..to (0..1) a segment in the shape's own frame first
// meets a box of half extents `half`; 0 when it starts inside; -1 if never.
btScalar segmentBox(const btVector3& from, const btVector3& to, const btVector3& half) {
  // Clips the segment against one pair of faces per axis; [t0, t1] is the part still inside all
  // pairs so far. From x = -3 to x = 1 with half extent 1, the faces give 0.5 and 1, so entry is
  // at 0.5.
  btScalar t0 = 0, t1 = 1;
  btVector3 d = to - from;
  for (int i = 0; i < 3; ++i) {
    // A segment parallel to this pair of faces never crosses them: it misses if it starts outside,
    // otherwise this axis sets no limit.
    if (btFabs(d[i]) < btScalar(1e-9)) {
      if (from[i] < -half[i] || from[i] > half[i]) return -1;
      continue;
    }
    btScalar a = (-half[i] - from[i]) / d[i], b = (half[i] - from[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return -1;
  }
  return t0;
}

// The same for a sphere of `radius` about the frame's origin.
btScalar segmentSphere(const btVector3& from, const btVector3& to, btScalar radius) {
  btVector3 d = to - from;
  // Solves a*t^2 + 2*b*t + c = 0 for the nearer root. From x = -3 to x = 1 with radius 1: a = 16,
  // b = -12, c = 8, disc = 16, so t = (12 - 4) / 16 = 0.5.
  btScalar c = from.length2() - radius * radius;
  if (c <= 0) return 0;
  btScalar a = d.length2(), b = from.dot(d);
  if (a < btScalar(1e-12)) return -1;
  btScalar disc = b * b - a * c;
  if (disc < 0) return -1;
  btScalar t = (-b - btSqrt(disc)) / a;
  return t >= 0 && t <= 1 ? t : -1;
}

// Where along from..to (0..1) the segment first meets `shape` placed at
// `at` (0 if it starts inside), or -1.
btScalar crossing(const btVector3& from, const btVector3& to, const btCollisionObject& o, const btCollisionShape& shape,
                  const btTransform& at) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btTransform inv = at.inverse();
      return segmentBox(inv * from, inv * to, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      btTransform inv = at.inverse();
      return segmentSphere(inv * from, inv * to, static_cast<const btSphereShape&>(shape).getRadius());
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      btScalar best = -1;
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        // Children are tested against the same world segment, so their fractions compare directly;
        // nested compounds recurse with the transforms multiplied parent first.
        btScalar t = crossing(from, to, o, *compound.getChildShape(i), at * compound.getChildTransform(i));
        if (t >= 0 && (best < 0 || t < best)) best = t;
      }
      return best;
    }
    default: {
      // Capsules and anything else: Bullet's own ray test of the one shape.
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      btCollisionObjectWrapper wrap(nullptr, &shape, &o, at, -1, -1);
      btCollisionWorld::rayTestSingleInternal(btTransform(btQuaternion::getIdentity(), from),
                                              btTransform(btQuaternion::getIdentity(), to), &wrap, cb);
      return cb.hasHit() ? cb.m_closestHitFraction : btScalar(-1);
    }
  }
}

}  // namespace

bool WaterDroplets::emit(const Droplet& d) {
  if (live_.size() >= kMaxDroplets) return false;
  live_.push_back(d);
  return true;
}

// A xorshift generator: the state must never be zero, or it would stay zero. The top 24 bits
// divided by 2^23 span 0 up to just under 2, and subtracting 1 centres that on zero.
float WaterDroplets::jitter() {
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  return static_cast<float>(noise_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void WaterDroplets::step(float dt, float gravity, std::vector<DropletHit>& hits) {
  size_t kept = 0;
  for (size_t i = 0; i < live_.size(); ++i) {
    Droplet d = live_[i];
    if (d.sourceLife.expired()) continue;  // its scene is gone
    Vec3 from = d.position;
    // Velocity changes before position, so this step's gravity already bends the path: from rest
    // with gravity 10 and dt 0.02, the droplet falls 0.2 * 0.02 = 0.004.
    d.velocity.y -= gravity * dt;
    Vec3 to = from + d.velocity * dt;
    d.age += dt;
    // Broadphase first, then an exact test against each collider crossed:
    // boxes and spheres (nearly all of a level) analytically.
    btVector3 a = toBt(from), b = toBt(to);
    crossed_.clear();
    Crossed cb(a, b, crossed_);
    world_.getBroadphase()->rayTest(a, b, cb);
    const btCollisionObject* hitObject = nullptr;
    // Any value above 1 works as "no hit yet", since valid fractions end at 1.
    btScalar nearest = 2;
    for (const btCollisionObject* o : crossed_) {
      if (o == d.ignore || !o->hasContactResponse()) continue;
      btScalar t = crossing(a, b, *o, *o->getCollisionShape(), o->getWorldTransform());
      if (t >= 0 && t < nearest) {
        nearest = t;
        hitObject = o;
      }
    }
    if (hitObject) {
      Vec3 point = from + (to - from) * static_cast<float>(nearest);
      hits.push_back({hitObject, d.sourceLife.expired() ? nullptr : d.source, point});
      if (splashes_.size() < kMaxSplashes)
        splashes_.push_back(point);
      else
        splashes_[splashNext_++ % kMaxSplashes] = point;
      continue;
    }
    // Checked after the collision test, so a droplet can still hit something during its last step.
    if (d.age > kMaxAge || to.y < kFloorY) continue;
    d.position = to;
    // kept never passes i, so this overwrites only entries already read, and the survivors keep
    // their order.
    live_[kept++] = std::move(d);
  }
  live_.resize(kept);
}

void WaterDroplets::takeSplashes(std::vector<Vec3>& out) {
  // Once the ring has wrapped, the points come out in slot order, not in order of time.
  out.insert(out.end(), splashes_.begin(), splashes_.end());
  splashes_.clear();
  splashNext_ = 0;
}

}  // namespace snow
