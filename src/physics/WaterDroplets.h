// The water jets' droplets: points that fly ballistically (gravity only) from
// where a jet emitted them until they hit something solid, fall out of the
// world or grow too old. Each fixed step moves every droplet and casts one ray
// along the way it went; the first solid collider on it takes the droplet and
// is reported once. Triggers let water through. PhysicsBullet owns one of
// these, emits for its live WaterJets and turns hits into particle-collision
// reports; the windowed run draws the live droplets and the splashes.
//
// Limits: droplets do not touch each other and do not push bodies. At most
// kMaxDroplets fly at once; a jet emits nothing while the pool is full.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"

class btCollisionWorld;
class btCollisionObject;

namespace snow {

class SceneObject;

struct Droplet {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};  // world units per second
  float age = 0.0f;     // seconds since it left the nozzle
  const btCollisionObject* ignore = nullptr;  // the body carrying the jet
  SceneObject* source = nullptr;              // the jet's object, named in the report
  std::weak_ptr<const int> sourceLife;
};

struct DropletHit {
  const btCollisionObject* object = nullptr;
  SceneObject* source = nullptr;  // null if the jet's object is gone
  Vec3 point{0.0f};
};

class WaterDroplets {
 public:
  static constexpr size_t kMaxDroplets = 8192;
  static constexpr float kMaxAge = 3.0f;      // seconds
  static constexpr float kFloorY = -50.0f;    // below this a droplet is gone
  static constexpr size_t kMaxSplashes = 512;  // kept for the renderer

  explicit WaterDroplets(btCollisionWorld& world) : world_(world) {}

  // Adds one droplet; false when the pool is full.
  bool emit(const Droplet& d);
  // One fixed step of `dt` seconds: moves every droplet, appends the hits
  // (in droplet order) to `hits` and removes the droplets that hit or died.
  void step(float dt, float gravity, std::vector<DropletHit>& hits);
  void clear() { live_.clear(); }

  const std::vector<Droplet>& live() const { return live_; }
  // Where water hit since the last call (at most kMaxSplashes, newest kept).
  void takeSplashes(std::vector<Vec3>& out);

  // A deterministic jitter in [-1, 1): the same spray every run.
  float jitter();

 private:
  btCollisionWorld& world_;
  std::vector<Droplet> live_;
  std::vector<const btCollisionObject*> crossed_;  // reused each droplet
  std::vector<Vec3> splashes_;  // a ring once full
  size_t splashNext_ = 0;
  uint32_t noise_ = 0x9e3779b9u;
};

}  // namespace snow
