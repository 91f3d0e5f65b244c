#include "physics/WaterDroplets.h"

#include <btBulletCollisionCommon.h>

namespace snow {

namespace {

btVector3 toBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
Vec3 fromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }

// Nearest solid hit along a droplet's path, skipping triggers and the body
// that carries the jet.
struct DropletRay : btCollisionWorld::ClosestRayResultCallback {
  DropletRay(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
      : ClosestRayResultCallback(from, to), ignore(skip) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == ignore || !o->hasContactResponse()) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* ignore;
};

}  // namespace

bool WaterDroplets::emit(const Droplet& d) {
  if (live_.size() >= kMaxDroplets) return false;
  live_.push_back(d);
  return true;
}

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
    d.velocity.y -= gravity * dt;
    Vec3 to = from + d.velocity * dt;
    d.age += dt;
    DropletRay ray(toBt(from), toBt(to), d.ignore);
    world_.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (ray.hasHit()) {
      Vec3 point = fromBt(ray.m_hitPointWorld);
      hits.push_back({ray.m_collisionObject, d.sourceLife.expired() ? nullptr : d.source, point});
      if (splashes_.size() < kMaxSplashes)
        splashes_.push_back(point);
      else
        splashes_[splashNext_++ % kMaxSplashes] = point;
      continue;
    }
    if (d.age > kMaxAge || to.y < kFloorY) continue;
    d.position = to;
    live_[kept++] = std::move(d);
  }
  live_.resize(kept);
}

void WaterDroplets::takeSplashes(std::vector<Vec3>& out) {
  out.insert(out.end(), splashes_.begin(), splashes_.end());
  splashes_.clear();
  splashNext_ = 0;
}

}  // namespace snow
