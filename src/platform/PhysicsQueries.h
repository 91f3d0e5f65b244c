// What behaviours may ask of the physics world without reaching the physics
// layer: a ball swept through the solid colliders (a chase camera looking for
// what stands between it and the player). The Bullet layer answers while it
// is attached; otherwise the null implementation finds nothing.
#pragma once

#include "platform/Math.h"

namespace snow {

class SceneObject;

class PhysicsQueries {
 public:
  struct Hit {
    SceneObject* object = nullptr;  // null: the way is clear
    float fraction = 1.0f;          // share of the way from `from` to `to` the ball got
  };
  virtual ~PhysicsQueries() = default;
  // Sweeps a ball of `radius` (world units) from `from` to `to` against the
  // solid colliders as of the last physics step; triggers and the colliders
  // of `ignore` and everything under it are passed through.
  virtual Hit sweepSphere(Vec3 from, Vec3 to, float radius, const SceneObject* ignore) = 0;
};

class PhysicsQueriesNull : public PhysicsQueries {
 public:
  Hit sweepSphere(Vec3, Vec3, float, const SceneObject*) override { return {}; }
};

}  // namespace snow
