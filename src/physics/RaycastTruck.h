// The fire truck as a Bullet raycast vehicle: the truck's rigid body is the
// chassis, each wheel a ray with a spring and damper below it. PhysicsBullet
// makes one for every live TruckController whose object has a dynamic body,
// adds it to the world as an action and calls applyControls() from Bullet's
// pre-tick callback, so the pedals and the steering act inside the internal
// tick (a frame that only interpolates loses nothing: the controller keeps its
// last inputs until the next tick reads them). After each step publish()
// writes the speed, the skid and the wheel poses back to the controller and
// turns and spins the visible wheel objects.
//
// Wheels come from the controller's `wheels` (their local positions and
// sizes); without any, four wheels sit under the corners of the chassis box.
// Wheels in front of the middle steer, the others drive. Each wheel's grip is
// that of the collider it stands on (Collider::grip): a hard stop on ice
// locks the wheels into a skid.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"

class btDynamicsWorld;
class btRigidBody;
class btRaycastVehicle;
class btCollisionObject;

namespace snow {

class TruckController;
class SceneObject;

class RaycastTruck {
 public:
  // Grip (0..1.2) of the surface a wheel ray hit; null objects are never passed.
  using GripOf = std::function<float(const btCollisionObject&)>;

  // `boxHalf` and `boxCentre`: the chassis collider's half extents and centre
  // in the object's frame, world units, for the default wheel layout.
  RaycastTruck(btDynamicsWorld& world, btRigidBody& chassis, TruckController& controller, Vec3 boxHalf,
               Vec3 boxCentre, GripOf gripOf);
  ~RaycastTruck();
  RaycastTruck(const RaycastTruck&) = delete;
  RaycastTruck& operator=(const RaycastTruck&) = delete;

  // Bullet's pre-tick callback calls this once per internal tick of `dt`
  // seconds: engine force, brake and steering from the controller's inputs.
  void applyControls(float dt);
  // After the step: speed, skid and wheel poses to the controller and its
  // wheel objects.
  void publish(float dt);

  btRigidBody& chassis() const { return chassis_; }
  TruckController& controller() const { return controller_; }
  int wheelCount() const;

 private:
  struct Raycaster;
  struct WheelVisual {
    SceneObject* object = nullptr;
    Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 restPosition{0.0f};
    float spinDegrees = 0.0f;
  };

  btDynamicsWorld& world_;
  btRigidBody& chassis_;
  TruckController& controller_;
  std::unique_ptr<Raycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  std::vector<WheelVisual> visuals_;
  std::vector<bool> steers_;
  std::vector<bool> drives_;
  float steerDegrees_ = 0.0f;  // the front wheels' angle now; eases toward the input
  float stoppedFor_ = 0.0f;    // seconds the brake has held the truck still
  float lastSpeed_ = 0.0f;     // speed along the nose after the previous step
  bool fresh_ = true;          // no step published yet
  Vec3 lastOrigin_{0.0f};      // where the chassis stood after the previous step
};

}  // namespace snow
