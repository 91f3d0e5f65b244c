// The Bullet layer: simulates the live Collider and RigidBody components of
// the scene and raises trigger entry/exit and contact begin through the
// engine's entry points. Runs in fixed 1/60 s steps on scaled time, so a time
// scale of 0 stops physics and its events. Water jets (WaterJet) emit
// droplets (WaterDroplets) in the same steps; each droplet that hits a solid
// collider is reported once to it as a particle collision. Trucks
// (TruckController) drive as raycast vehicles (RaycastTruck).
//
// Rules, as the game expects them: a collider with no RigidBody on its object
// or an ancestor is static; a kinematic body follows its object; a dynamic
// body moves its object. A pair needs a dynamic body, or a kinematic body and
// a trigger: a kinematic body enters static and kinematic triggers (and a
// kinematic trigger hears static solids), but touches no solid that is not
// dynamic, and two colliders without a rigid body never meet. An object
// moved by a behaviour (placed at a start point) takes its body with it.
//
// Per step the layer touches only what changed: a collider's world
// transform is pushed when its object's transform version moved on (static
// colliders once, kinematic bodies when moved), and only dynamic bodies are
// read back. The per-step and per-event paths neither allocate (their lists
// keep their capacity) nor cast; component kinds are told apart by their
// registered type.
//
// Joints become ball constraints between their object's body and the
// connected body (or the world). After each step the force a joint carried
// is read back; one at or above its break force is removed and reported
// through the engine's joint-break entry point, once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Math.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
class btDynamicsWorld;

namespace snow {

class Engine;
class Collider;
class RigidBody;
class SceneObject;
class Component;
class WaterJet;
class Joint;
class RaycastTruck;
class WaterDroplets;
struct DropletHit;
class TruckController;
struct TypeInfo;

class PhysicsBullet {
 public:
  explicit PhysicsBullet(Engine& engine);
  ~PhysicsBullet();
  PhysicsBullet(const PhysicsBullet&) = delete;
  PhysicsBullet& operator=(const PhysicsBullet&) = delete;

  // Installs this layer as the engine's physics step.
  void attach();
  // One frame's worth of fixed steps for `scaledDt` seconds of game time.
  void step(double scaledDt);

  // Nearest collider hit by a ray, or null. `maxDistance` in world units.
  SceneObject* raycast(Vec3 from, Vec3 direction, float maxDistance, Vec3* hitPoint = nullptr);
  size_t bodyCount() const { return bodies_.size(); }
  size_t jointCount() const { return joints_.size(); }
  size_t vehicleCount() const { return trucks_.size(); }
  // Every dynamic body's position and linear and angular velocity, exact
  // bits, hashed in an order of their own (a sum of one hash per body), so
  // two runs of the same world give the same number. The replay check
  // (RunRecord) calls this after frames.
  uint64_t stateChecksum() const;
  // The water in the air; the windowed run draws it and its splashes.
  WaterDroplets& droplets() { return *droplets_; }

  static constexpr double kFixedStep = 1.0 / 60.0;
  static constexpr int kMaxStepsPerFrame = 5;

 private:
  struct Body;
  struct Link;
  using Pair = std::pair<Component*, Component*>;  // collider keys, lower address first
  void sync();
  void fixedStep();
  void createBody(Collider& c);
  void removeBody(Component* key);
  void createLink(Joint& j);
  void removeLink(Component* key);
  Body* rigidBodyOf(const SceneObject& o);
  Body* bodyOf(Component* key);
  void listBodies();
  template <class T>
  T* as(Component* c, const TypeInfo* type) const;
  void breakOverloadedJoints();
  void pushTransforms();
  void pullTransforms();
  void reportContacts();
  void runWaterJets();
  void syncTrucks(const std::vector<TruckController*>& live);
  void removeTrucksOn(const btCollisionObject* chassis);
  // Bullet calls this before each internal tick: the vehicles' inputs.
  static void beforeTick(btDynamicsWorld* world, float timeStep);

  Engine& engine_;
  std::unique_ptr<btCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::map<Component*, std::unique_ptr<Body>> bodies_;
  std::vector<Body*> rigids_;     // bodies with a RigidBody (dynamic or kinematic)
  std::vector<Body*> followers_;  // static colliders and colliders a parent carries
  std::vector<Pair> touching_;    // sorted; pairs in contact after the last step
  std::vector<Pair> now_;         // this step's pairs (kept for its capacity)
  std::vector<Pair> entered_;
  std::vector<Pair> left_;
  std::map<Component*, std::unique_ptr<Link>> joints_;
  std::map<Component*, std::unique_ptr<RaycastTruck>> trucks_;  // by TruckController
  std::unique_ptr<WaterDroplets> droplets_;
  std::vector<DropletHit> hits_;  // this step's, reused
  std::vector<WaterJet*> jets_;  // live water jets as of the last sync
  std::vector<Joint*> liveJoints_;
  const TypeInfo* colliderType_ = nullptr;
  const TypeInfo* jetType_ = nullptr;
  const TypeInfo* jointType_ = nullptr;
  const TypeInfo* truckType_ = nullptr;
  uint64_t syncStamp_ = 0;
  uint64_t syncedVersion_ = ~uint64_t{0};  // engine live-list version of the last sync
  double accumulator_ = 0.0;
};

}  // namespace snow
