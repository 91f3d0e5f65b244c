#include "physics/RaycastTruck.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "physics/BulletMath.h"
#include "physics/TruckController.h"
#include "platform/SceneObject.h"

namespace snow {

namespace {


// Bullet's raycast vehicle caps a tyre's impulse at normal impulse x friction
// slip, and counts the lengthwise impulse at half weight against that cap.
// With this factor a grip of 1 holds about 0.8 g sideways and 1.6 g lengthwise
// (more than the brakes ask for), a grip of 0.15 (ice) about 0.12 g sideways.
constexpr float kSlipPerGrip = 0.8f;
// Below this speed, world units per second, throttle against the motion no
// longer brakes but drives the other way.
constexpr float kReverseBelow = 0.5f;
// Share of the suspension's critical damping when the spring stretches and
// when it compresses; firm enough that a kerb bump dies out in a bounce.
constexpr float kRelaxDamping = 0.45f;
constexpr float kCompressDamping = 0.3f;

// Fraction of the drive force still available at `speed` toward `top`: full
// up to 85 % of top speed, none at it. Gives a clean top speed without drag.
float taper(float speed, float top) {
  if (top <= 0.0f) return 0.0f;
  return std::clamp((top - speed) / (0.15f * top), 0.0f, 1.0f);
}

}  // namespace

// Casts a wheel's ray against everything solid except the truck itself
// (triggers have no contact response and are skipped) and sets that wheel's
// friction slip from the grip of what it stands on. The vehicle casts its
// wheels in index order once per tick; applyControls() restarts the count.
struct RaycastTruck::Raycaster : btVehicleRaycaster {
  Raycaster(btDynamicsWorld& w, const btCollisionObject& self, GripOf g) : world(w), chassis(self), gripOf(std::move(g)) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Closest : btCollisionWorld::ClosestRayResultCallback {
      Closest(const btVector3& a, const btVector3& b, const btCollisionObject* s) : ClosestRayResultCallback(a, b), self(s) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || !o->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject* self;
    } cb(from, to, &chassis);
    int wheel = vehicle && vehicle->getNumWheels() > 0 ? next++ % vehicle->getNumWheels() : -1;
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    if (wheel >= 0) vehicle->getWheelInfo(wheel).m_frictionSlip = gripOf(*cb.m_collisionObject) * kSlipPerGrip;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

  btDynamicsWorld& world;
  const btCollisionObject& chassis;
  GripOf gripOf;
  btRaycastVehicle* vehicle = nullptr;
  int next = 0;
};

RaycastTruck::RaycastTruck(btDynamicsWorld& world, btRigidBody& chassis, TruckController& controller, Vec3 boxHalf,
                           Vec3 boxCentre, GripOf gripOf)
    : world_(world), chassis_(chassis), controller_(controller) {
  raycaster_ = std::make_unique<Raycaster>(world, chassis, std::move(gripOf));
  btRaycastVehicle::btVehicleTuning tuning;
  float k = std::max(1.0f, controller.suspensionStiffness);
  tuning.m_suspensionStiffness = k;
  tuning.m_maxSuspensionTravelCm = controller.suspensionRest * 100.0f;
  tuning.m_maxSuspensionForce = 1e6f;
  tuning.m_frictionSlip = kSlipPerGrip;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster_.get());
  raycaster_->vehicle = vehicle_.get();
  vehicle_->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward

  struct Placed {
    Vec3 centre;  // in the truck's frame, world units
    float radius;
    SceneObject* object;
  };
  std::vector<Placed> placed;
  SceneObject& truck = controller.object();
  for (SceneObject* w : controller.wheels) {
    if (!w) continue;
    Vec3 s = glm::abs(w->localScale());
    placed.push_back({truck.inverseTransformPoint(w->position()), std::max(0.05f, std::max(s.x, s.z) * 0.5f), w});
  }
  if (placed.empty()) {
    float r = std::clamp(boxHalf.y * 0.6f, 0.2f, 0.5f);
    float bottom = boxCentre.y - boxHalf.y;
    for (float z : {1.0f, -1.0f})
      for (float x : {-1.0f, 1.0f})
        placed.push_back({Vec3(boxCentre.x + x * std::max(0.1f, boxHalf.x - r * 0.5f), bottom,
                               boxCentre.z + z * std::max(0.1f, boxHalf.z - r * 1.2f)),
                          r, nullptr});
  }
  float middle = 0.0f;
  for (const Placed& p : placed) middle += p.centre.z / static_cast<float>(placed.size());

  int n = static_cast<int>(placed.size());
  // Damping per unit of carried mass, from the critical damping of one
  // wheel's share of the truck on its spring.
  float critical = 2.0f * std::sqrt(k * static_cast<float>(n)) / static_cast<float>(n);
  float rest = std::max(0.05f, controller.suspensionRest);
  for (const Placed& p : placed) {
    bool front = p.centre.z > middle + 0.01f;
    btWheelInfo& info = vehicle_->addWheel(toBt(p.centre + Vec3(0.0f, rest, 0.0f)), btVector3(0, -1, 0),
                                           btVector3(-1, 0, 0), rest, p.radius, tuning, front);
    info.m_wheelsDampingRelaxation = kRelaxDamping * critical;
    info.m_wheelsDampingCompression = kCompressDamping * critical;
    // Side forces act at a fraction of their height over the centre of mass:
    // a hard turn leans the truck but does not roll it.
    info.m_rollInfluence = 0.05f;
    steers_.push_back(front);
    drives_.push_back(!front);
    WheelVisual v;
    v.object = p.object && p.object->parent() == &truck ? p.object : nullptr;
    if (v.object) {
      v.restRotation = v.object->localRotation();
      v.restPosition = v.object->localPosition();
    }
    visuals_.push_back(v);
  }
  if (std::none_of(drives_.begin(), drives_.end(), [](bool d) { return d; }))
    std::fill(drives_.begin(), drives_.end(), true);
  world_.addAction(vehicle_.get());
}

RaycastTruck::~RaycastTruck() { world_.removeAction(vehicle_.get()); }

int RaycastTruck::wheelCount() const { return vehicle_->getNumWheels(); }

void RaycastTruck::applyControls(float dt) {
  raycaster_->next = 0;
  int n = vehicle_->getNumWheels();
  if (n == 0 || dt <= 0.0f) return;
  bool still = chassis_.isStaticOrKinematicObject();
  float mass = chassis_.getInvMass() > 0.0f ? 1.0f / chassis_.getInvMass() : 0.0f;
  btVector3 forward = chassis_.getWorldTransform().getBasis().getColumn(2);
  float v = chassis_.getLinearVelocity().dot(forward);
  const TruckController& c = controller_;
  float t = still ? 0.0f : c.throttleInput();
  float s = still ? 0.0f : c.steerInput();

  float force = 0.0f;  // total drive force, newtons
  float decel = 0.0f;  // what the brakes ask for, m/s^2
  if (t > 0.01f) {
    if (v < -kReverseBelow)
      decel = t * c.braking;
    else
      force = t * c.acceleration * mass * taper(v, c.maxSpeed);
  } else if (t < -0.01f) {
    if (v > kReverseBelow)
      decel = -t * c.braking;
    else
      force = t * c.acceleration * mass * taper(-v, c.maxReverse);
  } else {
    decel = c.drag;
  }
  int driven = static_cast<int>(std::count(drives_.begin(), drives_.end(), true));
  // A brake is an impulse cap per wheel and tick in Bullet's vehicle.
  float brake = mass * decel * dt / static_cast<float>(n);

  float lock = c.maxSteer + (c.steerAtTopSpeed - c.maxSteer) * std::clamp(std::fabs(v) / c.maxSpeed, 0.0f, 1.0f);
  float target = s * lock;
  float swing = c.steerRate * dt;
  steerDegrees_ += std::clamp(target - steerDegrees_, -swing, swing);

  for (int i = 0; i < n; ++i) {
    vehicle_->applyEngineForce(drives_[i] ? force / static_cast<float>(driven) : 0.0f, i);
    vehicle_->setBrake(still ? 0.0f : brake, i);
    vehicle_->setSteeringValue(steers_[i] ? glm::radians(steerDegrees_) : 0.0f, i);
  }
}

void RaycastTruck::publish(float dt) {
  int n = vehicle_->getNumWheels();
  btVector3 forward = chassis_.getWorldTransform().getBasis().getColumn(2);
  float v = chassis_.getLinearVelocity().dot(forward);
  // Skid: how far the tyres slide, weighted by the load each carries (a
  // wheel that barely touches slides at nothing and means nothing).
  float skid = 0.0f;
  float load = 0.0f;
  int onGround = 0;
  for (int i = 0; i < n; ++i) {
    const btWheelInfo& w = vehicle_->getWheelInfo(i);
    if (!w.m_raycastInfo.m_isInContact) continue;
    ++onGround;
    float f = std::max(0.0f, static_cast<float>(w.m_wheelsSuspensionForce));
    skid += (1.0f - static_cast<float>(w.m_skidInfo)) * f;
    load += f;
  }
  skid = load > 0.0f ? skid / load : 0.0f;
  const TruckController& c = controller_;
  bool brakingNow = (c.throttleInput() > 0.01f && v < -kReverseBelow) || (c.throttleInput() < -0.01f && v > kReverseBelow);
  controller_.setReport(v, std::clamp(skid, 0.0f, 1.0f), onGround);

  // Locked wheels stop turning while the truck slides on.
  bool locked = brakingNow && skid > 0.3f;
  for (int i = 0; i < n && i < static_cast<int>(visuals_.size()); ++i) {
    WheelVisual& vis = visuals_[i];
    if (!vis.object) continue;
    const btWheelInfo& w = vehicle_->getWheelInfo(i);
    if (!locked) vis.spinDegrees = std::fmod(vis.spinDegrees + glm::degrees(v * dt / w.m_wheelsRadius), 360.0f);
    float steer = steers_[i] ? steerDegrees_ : 0.0f;
    vis.object->setLocalRotation(math::angleAxis(steer, math::kUp) * math::angleAxis(vis.spinDegrees, math::kRight) *
                                 vis.restRotation);
    float lift = w.getSuspensionRestLength() - static_cast<float>(w.m_raycastInfo.m_suspensionLength);
    vis.object->setLocalPosition(vis.restPosition + Vec3(0.0f, lift, 0.0f));
  }
}

}  // namespace snow
