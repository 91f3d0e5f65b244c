#include "physics/PhysicsBullet.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <typeindex>

#include "engine/Engine.h"
#include "physics/BulletMath.h"
#include "physics/PairFilter.h"
#include "physics/RaycastTruck.h"
#include "physics/TruckController.h"
#include "physics/WaterDroplets.h"
#include "physics/WaterJet.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace snow {

namespace {

btTransform worldTransformOf(const SceneObject& o) {
  return btTransform(toBt(o.rotation()), toBt(o.position()));
}

PairFilter pairFilter;

// Widest side of one tile of a large static box (see createBody), metres.
constexpr float kGroundTile = 50.0f;

bool near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; }
bool near(Quat a, Quat b) { return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) < 1e-6f; }

}  // namespace

struct PhysicsBullet::Body {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  std::weak_ptr<const int> life;  // expires when `object` is freed (a scene change)
  RigidBody* rigid = nullptr;  // on the same object; null for static or follower colliders
  std::unique_ptr<btCollisionShape> inner;
  std::unique_ptr<btCollisionShape> shape;  // compound when the collider has a centre offset
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btCollisionObject> object_;
  bool kinematicNow = false;
  bool frozenNow = false;
  int gravityNow = -1;        // useGravity as last given to Bullet; -1 before the first push
  uint64_t seen = 0;          // sync stamp of the last sync that found the collider live
  uint64_t version = 0;       // the object's transform version when last pushed or read back
  Vec3 lastPosition{0.0f};  // what physics last wrote to (or read from) the object
  Quat lastRotation = math::identity();
  Vec3 previousPosition{0.0f};  // the pose before the last step, for drawing between steps
  Quat previousRotation = math::identity();

  btRigidBody* asRigid() const { return btRigidBody::upcast(object_.get()); }
};

struct PhysicsBullet::Link {
  Joint* joint = nullptr;
  uint64_t seen = 0;
  SceneObject* object = nullptr;
  std::weak_ptr<const int> life;
  Component* bodyA = nullptr;  // keys into bodies_
  Component* bodyB = nullptr;  // null: held to the world
  btJointFeedback feedback;
  std::unique_ptr<btPoint2PointConstraint> constraint;
};

PhysicsBullet::PhysicsBullet(Engine& engine) : engine_(engine) {
  // Bullet's default pools hold 4,096 contact manifolds and as many
  // collision algorithms, 4.4 MB taken at start. The bot's run through every
  // level never has more than a dozen manifolds at once (the heavy truck on
  // the road, a robot at a wall of rubble); past the pool Bullet takes from
  // the heap, so a bigger pile of rubble still works.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  world_->setGravity(btVector3(0, -kGravity, 0));
  world_->getPairCache()->setOverlapFilterCallback(&pairFilter);
  world_->setInternalTickCallback(&PhysicsBullet::beforeTick, this, /*isPreTick=*/true);
  droplets_ = std::make_unique<WaterDroplets>(*world_);
  // Static colliders rest (see createBody): Bullet refreshes the bounds of
  // moving bodies only, and pushTransforms refreshes a static one it moved.
  world_->setForceUpdateAllAabbs(false);
  const TypeRegistry& types = engine_.types();
  colliderType_ = types.findByType(std::type_index(typeid(Collider)));
  jetType_ = types.findByType(std::type_index(typeid(WaterJet)));
  jointType_ = types.findByType(std::type_index(typeid(Joint)));
  truckType_ = types.findByType(std::type_index(typeid(TruckController)));
}

void PhysicsBullet::beforeTick(btDynamicsWorld* world, float timeStep) {
  auto* self = static_cast<PhysicsBullet*>(world->getWorldUserInfo());
  for (auto& [key, truck] : self->trucks_) truck->applyControls(timeStep);
}

// The component as T when it is one: its registered type says so without a
// cast. A component of a type nobody registered (made in code by a test) is
// asked the slow way.
template <class T>
T* PhysicsBullet::as(Component* c, const TypeInfo* type) const {
  const TypeInfo* t = c->typeInfo();
  if (t) return t == type && type ? static_cast<T*>(c) : nullptr;
  return dynamic_cast<T*>(c);
}

PhysicsBullet::~PhysicsBullet() {
  if (&engine_.physicsQueries() == this) engine_.setPhysicsQueries(nullptr);
  trucks_.clear();
  droplets_.reset();
  for (auto& [key, link] : joints_) world_->removeConstraint(link->constraint.get());
  joints_.clear();
  for (auto& [key, body] : bodies_) world_->removeCollisionObject(body->object_.get());
  bodies_.clear();
}

void PhysicsBullet::attach() {
  engine_.physicsStep = [this](int steps) { step(steps); };
  engine_.posesForDrawing = [this](double fraction) { drawPosesBetweenSteps(fraction); };
  engine_.posesForSimulation = [this] { restoreSimulatedPoses(); };
  engine_.setPhysicsQueries(this);
}

void PhysicsBullet::step(int fixedSteps) {
  for (int i = 0; i < fixedSteps; ++i) fixedStep();
}

void PhysicsBullet::drawPosesBetweenSteps(double fraction) {
  drawn_.clear();
  float t = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
  for (Body* b : rigids_) {
    if (b->kinematicNow || b->life.expired()) continue;
    SceneObject& o = *b->object;
    // Moved since the last step by something else (placed at a start
    // point): drawn where it was put.
    if (o.transformVersion() != b->version) continue;
    Vec3 p = glm::mix(b->previousPosition, b->lastPosition, t);
    Quat q = glm::slerp(b->previousRotation, b->lastRotation, t);
    if (near(p, b->lastPosition) && near(q, b->lastRotation)) continue;
    drawn_.push_back(Drawn{b, o.localPosition(), o.localRotation(), 0});
    o.setPosition(p);
    o.setRotation(q);
    // Reading the pose settles it: a later move counts as a new version.
    o.position();
    drawn_.back().version = o.transformVersion();
  }
}

void PhysicsBullet::restoreSimulatedPoses() {
  // The local values go back exactly, so the simulation reads the same
  // numbers it wrote and a windowed run plays as its headless replay does.
  for (const Drawn& d : drawn_) {
    SceneObject& o = *d.body->object;
    if (d.body->life.expired() || o.transformVersion() != d.version) continue;
    o.restoreLocalPose(d.localPosition, d.localRotation);
    o.position();
    d.body->version = o.transformVersion();
  }
  drawn_.clear();
}

void PhysicsBullet::fixedStep() {
  sync();
  pushTransforms();
  for (Body* b : rigids_) {
    b->previousPosition = b->lastPosition;
    b->previousRotation = b->lastRotation;
  }
  world_->stepSimulation(static_cast<btScalar>(kFixedStep), 0);
  pullTransforms();
  for (auto& [key, truck] : trucks_) truck->publish(static_cast<float>(kFixedStep));
  breakOverloadedJoints();
  reportContacts();
  runWaterJets();
}

void PhysicsBullet::sync() {
  // Nothing was activated, enabled, created or destroyed since the last
  // step: the bodies and jets are as they were.
  const std::vector<Component*>& liveList = engine_.liveComponents();
  if (engine_.liveVersion() == syncedVersion_) return;
  syncedVersion_ = engine_.liveVersion();
  // Bodies follow the live colliders: new ones are added, ones that went
  // dark (deactivated, disabled, destroyed) are removed without touching
  // the component, which may be gone.
  // Bodies of objects already freed go first, without touching them: a
  // collider of the next scene may be allocated at a freed one's address and
  // must get a body of its own, not inherit the stale one.
  std::vector<Component*> freed;
  for (const auto& [key, link] : joints_)
    if (link->life.expired()) freed.push_back(key);
  for (Component* key : freed) removeLink(key);
  freed.clear();
  for (const auto& [key, body] : bodies_)
    if (body->life.expired()) freed.push_back(key);
  for (Component* key : freed) removeBody(key);
  // Every live collider and joint is stamped; what is left unstamped went dark.
  ++syncStamp_;
  liveJoints_.clear();
  std::vector<TruckController*> liveTrucks;
  jets_.clear();
  for (Component* c : liveList) {
    if (auto* col = as<Collider>(c, colliderType_)) {
      auto it = bodies_.find(col);
      if (it == bodies_.end()) {
        createBody(*col);
        it = bodies_.find(col);
      }
      it->second->seen = syncStamp_;
    } else if (auto* jet = as<WaterJet>(c, jetType_)) {
      jets_.push_back(jet);
    } else if (auto* joint = as<Joint>(c, jointType_)) {
      liveJoints_.push_back(joint);
      auto it = joints_.find(joint);
      if (it != joints_.end()) it->second->seen = syncStamp_;
    } else if (auto* truck = as<TruckController>(c, truckType_)) {
      liveTrucks.push_back(truck);
    }
  }
  std::vector<Component*> gone;
  for (const auto& [key, link] : joints_)
    if (link->seen != syncStamp_) gone.push_back(key);
  for (Component* key : gone) removeLink(key);
  gone.clear();
  for (const auto& [key, body] : bodies_)
    if (body->seen != syncStamp_) gone.push_back(key);
  for (Component* key : gone) removeBody(key);
  // Joints last: both their bodies exist by now, or the joint waits.
  for (Joint* j : liveJoints_)
    if (!j->isBroken() && !joints_.count(j)) createLink(*j);
  listBodies();
  syncTrucks(liveTrucks);
}

void PhysicsBullet::syncTrucks(const std::vector<TruckController*>& live) {
  std::set<Component*> keep(live.begin(), live.end());
  for (auto it = trucks_.begin(); it != trucks_.end();)
    it = keep.count(it->first) ? std::next(it) : trucks_.erase(it);
  for (TruckController* t : live) {
    if (trucks_.count(t)) continue;
    Body* b = rigidBodyOf(t->object());
    if (!b) continue;  // no collider yet: the truck waits for its chassis
    Vec3 s = glm::abs(b->object->lossyScale());
    Vec3 half = b->collider->size * s * 0.5f;
    Vec3 centre = b->collider->center * s;
    auto gripOf = [](const btCollisionObject& o) {
      auto* hit = static_cast<const Body*>(o.getUserPointer());
      return hit ? std::clamp(hit->collider->grip, 0.0f, 1.5f) : 1.0f;
    };
    trucks_[t] = std::make_unique<RaycastTruck>(*world_, *b->asRigid(), *t, half, centre, gripOf);
  }
}

void PhysicsBullet::removeTrucksOn(const btCollisionObject* chassis) {
  for (auto it = trucks_.begin(); it != trucks_.end();)
    it = &it->second->chassis() == chassis ? trucks_.erase(it) : std::next(it);
}

uint64_t PhysicsBullet::stateChecksum() const {
  uint64_t sum = 0;
  for (const auto& [key, b] : bodies_) {
    const btRigidBody* r = b->asRigid();
    if (!r || b->kinematicNow) continue;
    const btVector3 values[] = {r->getWorldTransform().getOrigin(), r->getLinearVelocity(), r->getAngularVelocity()};
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const btVector3& v : values)
      for (int i = 0; i < 3; ++i) {
        btScalar x = v[i];
        unsigned char bytes[sizeof x];
        std::memcpy(bytes, &x, sizeof x);
        for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
      }
    sum += h;
  }
  return sum;
}

void PhysicsBullet::listBodies() {
  rigids_.clear();
  followers_.clear();
  for (auto& [key, b] : bodies_) (b->asRigid() ? rigids_ : followers_).push_back(b.get());
}

PhysicsBullet::Body* PhysicsBullet::bodyOf(Component* key) {
  auto it = bodies_.find(key);
  return it == bodies_.end() ? nullptr : it->second.get();
}

PhysicsBullet::Body* PhysicsBullet::rigidBodyOf(const SceneObject& o) {
  for (auto& [key, b] : bodies_)
    if (b->object == &o && b->asRigid()) return b.get();
  return nullptr;
}

void PhysicsBullet::createLink(Joint& j) {
  Body* a = rigidBodyOf(j.object());
  if (!a) return;
  Body* b = nullptr;
  if (SceneObject* other = j.connectedBody.get()) {
    b = rigidBodyOf(*other);
    if (!b) return;  // the other body is not in the simulation (inactive): no joint until it is
  }
  auto link = std::make_unique<Link>();
  link->feedback.m_appliedForceBodyA.setZero();
  link->joint = &j;
  link->object = &j.object();
  link->life = j.object().lifeToken();
  link->bodyA = a->collider;
  link->bodyB = b ? b->collider : nullptr;
  btRigidBody* ra = a->asRigid();
  btVector3 pivotA = toBt(j.anchor * j.object().lossyScale());
  if (b) {
    btRigidBody* rb = b->asRigid();
    btVector3 world = ra->getCenterOfMassTransform() * pivotA;
    btVector3 pivotB = rb->getCenterOfMassTransform().inverse() * world;
    link->constraint = std::make_unique<btPoint2PointConstraint>(*ra, *rb, pivotA, pivotB);
  } else {
    link->constraint = std::make_unique<btPoint2PointConstraint>(*ra, pivotA);
  }
  // The break is judged here from the whole force, not by Bullet per axis.
  link->constraint->setJointFeedback(&link->feedback);
  world_->addConstraint(link->constraint.get(), /*disableCollisionsBetweenLinkedBodies=*/true);
  joints_[&j] = std::move(link);
}

void PhysicsBullet::removeLink(Component* key) {
  auto it = joints_.find(key);
  if (it == joints_.end()) return;
  world_->removeConstraint(it->second->constraint.get());
  joints_.erase(it);
}

void PhysicsBullet::breakOverloadedJoints() {
  std::vector<std::pair<Component*, float>> broken;
  for (const auto& [key, link] : joints_) {
    float force = link->feedback.m_appliedForceBodyA.length();
    if (force >= link->joint->breakForce) broken.emplace_back(key, force);
  }
  // Reports go out after the joints are gone, so a reaction that removes
  // objects cannot touch a constraint still in the world.
  std::vector<std::pair<SceneObject*, float>> reports;
  for (const auto& [key, force] : broken) {
    Link& link = *joints_.at(key);
    link.joint->markBroken();
    reports.emplace_back(link.object, force);
    removeLink(key);
  }
  for (const auto& [object, force] : reports)
    if (!object->isDestroyed()) engine_.raiseJointBreak(*object, force);
}

void PhysicsBullet::createBody(Collider& c) {
  auto b = std::make_unique<Body>();
  b->collider = &c;
  b->object = &c.object();
  b->life = c.object().lifeToken();
  b->rigid = c.object().getComponent<RigidBody>();
  Vec3 s = glm::abs(c.object().lossyScale());
  switch (c.shape) {
    case 1:
      b->inner = std::make_unique<btSphereShape>(c.size.x * std::max({s.x, s.y, s.z}));
      break;
    case 2:
      b->inner = std::make_unique<btCapsuleShape>(c.size.x * std::max(s.x, s.z), c.size.y * s.y);
      break;
    default:
      b->inner = std::make_unique<btBoxShape>(toBt(c.size * s * 0.5f));
      break;
  }
  Vec3 extent = c.size * s;
  if (c.shape == 0 && !b->rigid && std::max(extent.x, extent.z) > kGroundTile) {
    // Bullet's ray and contact tests against a box lose precision with the
    // box's size: on a 700 m ground the wheel rays stop short and the ride
    // jitters, on a few kilometres they miss it. A wide static box is laid
    // as tiles of at most kGroundTile, which test as precisely as a road.
    int nx = std::max(1, static_cast<int>(std::ceil(extent.x / kGroundTile)));
    int nz = std::max(1, static_cast<int>(std::ceil(extent.z / kGroundTile)));
    Vec3 tile(extent.x / static_cast<float>(nx), extent.y, extent.z / static_cast<float>(nz));
    b->inner = std::make_unique<btBoxShape>(toBt(tile * 0.5f));
    auto tiles = std::make_unique<btCompoundShape>(/*enableDynamicAabbTree=*/true, nx * nz);
    Vec3 first = c.center * s - extent * 0.5f + tile * 0.5f;
    for (int ix = 0; ix < nx; ++ix)
      for (int iz = 0; iz < nz; ++iz) {
        Vec3 at = first + Vec3(tile.x * static_cast<float>(ix), 0.0f, tile.z * static_cast<float>(iz));
        at.y = c.center.y * s.y;
        tiles->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(at)), b->inner.get());
      }
    b->shape = std::move(tiles);
  } else if (glm::length(c.center) > 1e-6f) {
    auto compound = std::make_unique<btCompoundShape>();
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(c.center * s)), b->inner.get());
    b->shape = std::move(compound);
  }
  btCollisionShape* shape = b->shape ? b->shape.get() : b->inner.get();
  btTransform t = worldTransformOf(c.object());
  if (b->rigid) {
    btScalar mass = std::max(0.001f, b->rigid->mass);
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    b->motion = std::make_unique<btDefaultMotionState>(t);
    btRigidBody::btRigidBodyConstructionInfo info(mass, b->motion.get(), shape, inertia);
    info.m_friction = 0.8f;
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setActivationState(DISABLE_DEACTIVATION);
    rb->setLinearVelocity(toBt(b->rigid->velocity));
    b->object_ = std::move(rb);
  } else {
    auto co = std::make_unique<btCollisionObject>();
    co->setCollisionShape(shape);
    co->setWorldTransform(t);
    co->setCollisionFlags(co->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    // Resting: its bounds stay put until it is moved. Pairs with it still
    // form, as every pair needs a dynamic body, which never rests.
    co->setActivationState(ISLAND_SLEEPING);
    b->object_ = std::move(co);
  }
  if (c.isTrigger)
    b->object_->setCollisionFlags(b->object_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  b->object_->setUserPointer(b.get());
  if (btRigidBody* rb = b->asRigid())
    world_->addRigidBody(rb);
  else
    world_->addCollisionObject(b->object_.get());
  b->lastPosition = c.object().position();
  b->lastRotation = c.object().rotation();
  b->previousPosition = b->lastPosition;
  b->previousRotation = b->lastRotation;
  b->version = c.object().transformVersion();
  bodies_[&c] = std::move(b);
}

void PhysicsBullet::removeBody(Component* key) {
  auto it = bodies_.find(key);
  if (it == bodies_.end()) return;
  // A constraint must leave the world before either of its bodies.
  std::vector<Component*> links;
  for (const auto& [jk, link] : joints_)
    if (link->bodyA == key || link->bodyB == key) links.push_back(jk);
  for (Component* jk : links) removeLink(jk);
  removeTrucksOn(it->second->object_.get());
  if (btRigidBody* rb = it->second->asRigid())
    world_->removeRigidBody(rb);
  else
    world_->removeCollisionObject(it->second->object_.get());
  // Pairs with a body that left end without an exit report: its object is
  // inactive or gone, as a trigger that was switched off.
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                 [key](const Pair& p) { return p.first == key || p.second == key; }),
                  touching_.end());
  bodies_.erase(it);
}

void PhysicsBullet::pushTransforms() {
  // Static and follower colliders go wherever their object is, when it moved.
  for (Body* b : followers_) {
    const SceneObject& o = *b->object;
    if (o.transformVersion() == b->version) continue;
    b->object_->setWorldTransform(worldTransformOf(o));
    world_->updateSingleAabb(b->object_.get());
    b->version = o.transformVersion();
  }
  const btVector3 gravity = world_->getGravity();
  for (Body* b : rigids_) {
    SceneObject& o = *b->object;
    btRigidBody* rb = b->asRigid();
    bool kinematic = b->rigid->isKinematic();
    if (kinematic != b->kinematicNow) {
      b->kinematicNow = kinematic;
      int flags = rb->getCollisionFlags();
      if (kinematic) {
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
      } else {
        rb->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      }
    }
    bool frozen = b->rigid->freezeRotation();
    if (frozen != b->frozenNow) {
      b->frozenNow = frozen;
      rb->setAngularFactor(frozen ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
      if (frozen) rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    int useGravity = b->rigid->useGravity ? 1 : 0;
    if (useGravity != b->gravityNow) {
      b->gravityNow = useGravity;
      rb->setGravity(useGravity ? gravity : btVector3(0, 0, 0));
    }
    if (o.transformVersion() != b->version) {
      Vec3 p = o.position();
      Quat q = o.rotation();
      if (kinematic || !near(p, b->lastPosition) || !near(q, b->lastRotation)) {
        // Kinematic bodies follow their object; a dynamic one that a behaviour
        // moved (placed at a start point) is teleported there.
        btTransform t(toBt(q), toBt(p));
        rb->setWorldTransform(t);
        rb->getMotionState()->setWorldTransform(t);
        if (!kinematic) {
          rb->setLinearVelocity(btVector3(0, 0, 0));
          rb->setAngularVelocity(btVector3(0, 0, 0));
        }
        b->lastPosition = p;
        b->lastRotation = q;
      }
      b->version = o.transformVersion();
    }
    // Velocities a controller asked for this frame.
    if (!kinematic && b->rigid->velocityRequested) rb->setLinearVelocity(toBt(b->rigid->velocity));
    if (!kinematic && b->rigid->angularRequested && !frozen)
      rb->setAngularVelocity(toBt(glm::radians(b->rigid->angularVelocity)));
    b->rigid->velocityRequested = false;
    b->rigid->angularRequested = false;
  }
}

void PhysicsBullet::pullTransforms() {
  for (Body* b : rigids_) {
    if (b->kinematicNow) continue;
    btRigidBody* rb = b->asRigid();
    btTransform t;
    rb->getMotionState()->getWorldTransform(t);
    b->object->setPosition(fromBt(t.getOrigin()));
    b->object->setRotation(fromBt(t.getRotation()));
    b->lastPosition = b->object->position();
    b->lastRotation = b->object->rotation();
    b->version = b->object->transformVersion();
    b->rigid->velocity = fromBt(rb->getLinearVelocity());
    b->rigid->angularVelocity = glm::degrees(fromBt(rb->getAngularVelocity()));
  }
}

void PhysicsBullet::reportContacts() {
  now_.clear();
  for (Body* b : rigids_) b->rigid->onGround = false;
  // A contact whose normal leans less than this from straight up holds a
  // body up (about 50 degrees: a rock's shoulder still counts, a wall not).
  constexpr float kSupportNormalY = 0.65f;
  constexpr float kSupportGap = 0.02f;  // metres
  int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    bool touching = false;
    float up = 0.0f;  // the most upright normal on body 0 from body 1
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // A body at rest may hover a hair above what holds it.
      if (pt.getDistance() > kSupportGap) continue;
      float y = static_cast<float>(pt.m_normalWorldOnB.y());
      if (std::fabs(y) > std::fabs(up)) up = y;
      if (pt.getDistance() <= 0.0f) touching = true;
    }
    if (!touching && up == 0.0f) continue;
    auto* a = static_cast<Body*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<Body*>(m->getBody1()->getUserPointer());
    if (!a || !b) continue;
    if (!a->collider->isTrigger && !b->collider->isTrigger) {
      // The normal points from body 1 to body 0: up means 0 rests on 1.
      if (a->rigid && up > kSupportNormalY) a->rigid->onGround = true;
      if (b->rigid && -up > kSupportNormalY) b->rigid->onGround = true;
    }
    if (!touching) continue;
    Component* ka = a->collider;
    Component* kb = b->collider;
    now_.push_back(ka < kb ? Pair(ka, kb) : Pair(kb, ka));
  }
  std::sort(now_.begin(), now_.end());
  now_.erase(std::unique(now_.begin(), now_.end()), now_.end());
  // Events go out after the whole step is read, so a reaction that
  // deactivates an object cannot invalidate the manifold walk.
  entered_.clear();
  left_.clear();
  std::set_difference(now_.begin(), now_.end(), touching_.begin(), touching_.end(), std::back_inserter(entered_));
  std::set_difference(touching_.begin(), touching_.end(), now_.begin(), now_.end(), std::back_inserter(left_));
  touching_.swap(now_);

  for (const auto& [ka, kb] : entered_) {
    Body* a = bodyOf(ka);
    Body* b = bodyOf(kb);
    if (!a || !b) continue;
    SceneObject* oa = a->object;
    SceneObject* ob = b->object;
    if (a->collider->isTrigger || b->collider->isTrigger) {
      engine_.raiseTriggerEnter(*oa, *ob);
      engine_.raiseTriggerEnter(*ob, *oa);
    } else {
      engine_.raiseContactBegin(*oa, *ob);
      engine_.raiseContactBegin(*ob, *oa);
    }
  }
  for (const auto& [ka, kb] : left_) {
    Body* a = bodyOf(ka);
    Body* b = bodyOf(kb);
    if (!a || !b) continue;
    if (a->collider->isTrigger || b->collider->isTrigger) {
      engine_.raiseTriggerExit(*a->object, *b->object);
      engine_.raiseTriggerExit(*b->object, *a->object);
    }
  }
}

PhysicsQueries::Hit PhysicsBullet::sweepSphere(Vec3 from, Vec3 to, float radius, const SceneObject* ignore) {
  if (glm::length(to - from) < 1e-5f) return {};
  struct Closest : btCollisionWorld::ClosestConvexResultCallback {
    Closest(const btVector3& a, const btVector3& b, const SceneObject* skip)
        : ClosestConvexResultCallback(a, b), skip(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (!o->hasContactResponse()) return false;
      if (skip) {
        const auto* b = static_cast<const Body*>(o->getUserPointer());
        if (!b || b->life.expired()) return false;
        for (const SceneObject* p = b->object; p; p = p->parent())
          if (p == skip) return false;
      }
      return ClosestConvexResultCallback::needsCollision(proxy);
    }
    const SceneObject* skip;
  } cb(toBt(from), toBt(to), ignore);
  btSphereShape ball(std::max(0.01f, radius));
  btTransform a(btQuaternion::getIdentity(), toBt(from));
  btTransform b(btQuaternion::getIdentity(), toBt(to));
  world_->convexSweepTest(&ball, a, b, cb);
  if (!cb.hasHit()) return {};
  auto* body = static_cast<Body*>(cb.m_hitCollisionObject->getUserPointer());
  if (!body) return {};
  return Hit{body->object, static_cast<float>(cb.m_closestHitFraction)};
}

SceneObject* PhysicsBullet::raycast(Vec3 from, Vec3 direction, float maxDistance, Vec3* hitPoint) {
  float len = glm::length(direction);
  if (len < 1e-6f) return nullptr;
  Vec3 to = from + direction / len * maxDistance;
  btCollisionWorld::ClosestRayResultCallback cb(toBt(from), toBt(to));
  world_->rayTest(toBt(from), toBt(to), cb);
  if (!cb.hasHit()) return nullptr;
  auto* b = static_cast<Body*>(cb.m_collisionObject->getUserPointer());
  if (!b) return nullptr;
  if (hitPoint) *hitPoint = fromBt(cb.m_hitPointWorld);
  return b->object;
}

void PhysicsBullet::runWaterJets() {
  // A jet switched off by this step's events is skipped; the next sync
  // drops it from the list (only sync changes the list).
  const float g = -world_->getGravity().y();
  const float dt = static_cast<float>(kFixedStep);
  const float standard = glm::radians(WaterJet::kElevation);
  for (WaterJet* j : jets_) {
    if (!j->isLive()) continue;
    const float tilt = glm::radians(std::clamp(j->elevation, -30.0f, 60.0f));
    // Droplets owed are capped at one step's bound: a rate set past the
    // scene range in code (or one that would lose `-= 1` to rounding)
    // still ends the loop within the step.
    const double cap = WaterJet::kMaxReportsPerStep;
    double owed = j->pending + static_cast<double>(j->rate) * kFixedStep;
    j->pending = owed >= 0.0 && owed <= cap ? owed : (owed > cap ? cap : 0.0);
    SceneObject& o = j->object();
    // Launch speed that carries the water `range` on the level at the standard tilt.
    float speed = std::sqrt(g * std::max(0.1f, j->range) / std::sin(2.0f * standard));
    const btCollisionObject* carrier = nullptr;
    for (SceneObject* a = &o; a && !carrier; a = a->parent())
      if (Body* b = rigidBodyOf(*a)) carrier = b->object_.get();
    Quat aim = o.rotation();
    Vec3 nozzle = o.position();
    float scatter = std::tan(glm::radians(j->spread));
    for (int k = 0; k < WaterJet::kMaxReportsPerStep && j->pending >= 1.0; ++k) {
      j->pending -= 1.0;
      float jx = droplets_->jitter() * scatter;
      float jy = droplets_->jitter() * scatter;
      Vec3 local(jx, std::sin(tilt) + jy, std::cos(tilt));
      Droplet d;
      d.velocity = aim * glm::normalize(local) * speed;
      // Spread the step's droplets along the first stretch of their flight.
      d.position = nozzle + d.velocity * (dt * static_cast<float>(k) * 0.5f);
      d.ignore = carrier;
      d.source = &o;
      d.sourceLife = o.lifeToken();
      if (!droplets_->emit(d)) j->pending = 0.0;
    }
  }
  hits_.clear();
  droplets_->step(dt, g, hits_);
  // Reports go out after every droplet moved: a fire that goes out and
  // hides itself cannot disturb the walk.
  for (const DropletHit& h : hits_) {
    auto* b = static_cast<Body*>(h.object->getUserPointer());
    if (!b || b->life.expired() || !h.source) continue;
    SceneObject* hit = b->object;
    if (hit->isDestroyed() || !hit->activeInHierarchy()) continue;
    engine_.raiseParticleCollision(*hit, *h.source);
  }
}

}  // namespace snow
