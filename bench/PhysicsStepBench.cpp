// One fixed physics step of each level's world: the Bullet layer (sync,
// pushes, the Bullet step, read-back, contact and water-jet reports) against
// a bare btDiscreteDynamicsWorld holding the same bodies: the live colliders
// of the shipped gameplay scene with that level, with the same shapes, masses,
// flags and placements. The ratio of the two is the layer's overhead. Also
// one whole headless frame per level, for the physics share of a frame.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "LevelWorld.h"
#include "physics/BulletMath.h"
#include "physics/PairFilter.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace snow::bench {
namespace {

// The bodies of a scene in a world of their own, built the way the layer
// builds them, and nothing else: no sync, no transforms, no reports.
struct BareWorld {
  BareWorld(Engine& engine, bool restingStatics) : resting(restingStatics) {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(btVector3(0, -kGravity, 0));
    world->getPairCache()->setOverlapFilterCallback(&pairs);
    if (resting) world->setForceUpdateAllAabbs(false);
    for (Component* c : engine.liveComponents())
      if (auto* col = dynamic_cast<Collider*>(c)) add(*col);
    // Ball joints, as the layer makes them (level 5's gas bottles on chains).
    for (Component* c : engine.liveComponents()) {
      auto* j = dynamic_cast<Joint*>(c);
      if (!j || j->isBroken()) continue;
      btRigidBody* a = bodyOf(&j->object());
      btRigidBody* b = j->connectedBody.get() ? bodyOf(j->connectedBody.get()) : nullptr;
      if (!a || (j->connectedBody.get() && !b)) continue;
      btVector3 pivotA = toBt(j->anchor * j->object().lossyScale());
      if (b) {
        btVector3 pivotB = b->getCenterOfMassTransform().inverse() * (a->getCenterOfMassTransform() * pivotA);
        constraints.push_back(std::make_unique<btPoint2PointConstraint>(*a, *b, pivotA, pivotB));
      } else {
        constraints.push_back(std::make_unique<btPoint2PointConstraint>(*a, pivotA));
      }
      world->addConstraint(constraints.back().get(), true);
    }
  }
  ~BareWorld() {
    for (auto& k : constraints) world->removeConstraint(k.get());
    for (auto& o : objects) world->removeCollisionObject(o.get());
  }

  btRigidBody* bodyOf(const SceneObject* o) {
    for (size_t i = 0; i < objects.size(); ++i)
      if (owners[i] == o)
        if (auto* rb = btRigidBody::upcast(objects[i].get())) return rb;
    return nullptr;
  }

  void add(const Collider& c) {
    const SceneObject& o = c.object();
    const RigidBody* rigid = o.getComponent<RigidBody>();
    Vec3 s = glm::abs(o.lossyScale());
    std::unique_ptr<btCollisionShape> inner;
    switch (c.shape) {
      case 1:
        inner = std::make_unique<btSphereShape>(c.size.x * std::max({s.x, s.y, s.z}));
        break;
      case 2:
        inner = std::make_unique<btCapsuleShape>(c.size.x * std::max(s.x, s.z), c.size.y * s.y);
        break;
      default:
        inner = std::make_unique<btBoxShape>(toBt(c.size * s * 0.5f));
        break;
    }
    btCollisionShape* shape = inner.get();
    if (glm::length(c.center) > 1e-6f) {
      auto compound = std::make_unique<btCompoundShape>();
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(c.center * s)), inner.get());
      shape = compound.get();
      shapes.push_back(std::move(compound));
    }
    shapes.push_back(std::move(inner));
    btTransform t(toBt(o.rotation()), toBt(o.position()));
    std::unique_ptr<btCollisionObject> object;
    if (rigid) {
      btScalar mass = std::max(0.001f, rigid->mass);
      btVector3 inertia(0, 0, 0);
      shape->calculateLocalInertia(mass, inertia);
      motions.push_back(std::make_unique<btDefaultMotionState>(t));
      btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shape, inertia);
      info.m_friction = 0.8f;
      auto rb = std::make_unique<btRigidBody>(info);
      rb->setActivationState(DISABLE_DEACTIVATION);
      if (rigid->freezeRotation()) rb->setAngularFactor(btVector3(0, 0, 0));
      object = std::move(rb);
    } else {
      object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape);
      object->setWorldTransform(t);
      object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
      if (resting) object->setActivationState(ISLAND_SLEEPING);
    }
    if (c.isTrigger)
      object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bodies join as dynamic ones and turn kinematic after, as in the layer
    // (which flips the flag at its first step), so they keep the same
    // broadphase group.
    if (auto* rb = btRigidBody::upcast(object.get())) {
      world->addRigidBody(rb);
      if (rigid->isKinematic()) rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      if (!rigid->useGravity) rb->setGravity(btVector3(0, 0, 0));
    } else {
      world->addCollisionObject(object.get());
    }
    objects.push_back(std::move(object));
    owners.push_back(&o);
  }

  bool resting;
  PairFilter pairs;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<const SceneObject*> owners;  // per entry of objects
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
};

void BM_LayerStep(benchmark::State& state) {
  LevelWorld lw(static_cast<int>(state.range(0)));
  for (auto _ : state) lw.physics->step(PhysicsBullet::kFixedStep);
  state.counters["bodies"] = static_cast<double>(lw.physics->bodyCount());
}

void bareStep(benchmark::State& state, bool restingStatics) {
  LevelWorld lw(static_cast<int>(state.range(0)));
  BareWorld bare(*lw.engine, restingStatics);
  for (auto _ : state) bare.world->stepSimulation(static_cast<btScalar>(PhysicsBullet::kFixedStep), 0);
  state.counters["bodies"] = static_cast<double>(bare.objects.size());
}
void BM_BareBulletStep(benchmark::State& state) { bareStep(state, false); }
void BM_BareRestingStep(benchmark::State& state) { bareStep(state, true); }

// A whole headless frame of the level in play (physics, behaviours, no
// rendering), for the physics share of a frame.
void BM_HeadlessFrame(benchmark::State& state) {
  LevelWorld lw(static_cast<int>(state.range(0)));
  for (auto _ : state) lw.engine->frame(LevelWorld::kStep);
}

BENCHMARK(BM_LayerStep)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletStep)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareRestingStep)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessFrame)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace snow::bench
