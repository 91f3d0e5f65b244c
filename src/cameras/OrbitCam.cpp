/*
 * Holds a camera at a set distance from its target using two accumulated angles. start seeds them
 * from the object's orientation. Each lateUpdate adds the velocities, rebuilds rotation and
 * position from the angles, then decays the velocities toward zero.
 */
#include "cameras/OrbitCam.h"

#include "cameras/ClampAngle.h"
#include "platform/Clock.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void OrbitCam::describe(TypeBuilder<OrbitCam>& t) {
  t.field("target", &OrbitCam::target)
      .field("distance", &OrbitCam::distance)
      .field("xSpeed", &OrbitCam::xSpeed)
      .field("ySpeed", &OrbitCam::ySpeed)
      .field("yMinLimit", &OrbitCam::yMinLimit)
      .field("yMaxLimit", &OrbitCam::yMaxLimit)
      .field("distanceMin", &OrbitCam::distanceMin)
      .field("distanceMax", &OrbitCam::distanceMax)
      .field("smoothTime", &OrbitCam::smoothTime)
      .field("rotationYAxis", &OrbitCam::rotationYAxis)
      .field("rotationXAxis", &OrbitCam::rotationXAxis)
      .field("velocityX", &OrbitCam::velocityX)
      .field("velocityY", &OrbitCam::velocityY);
}

void OrbitCam::start() {
  // Read back in [0, 360): a camera pitched slightly up reads near 350,
  // which the first clamp turns into yMaxLimit.
  Vec3 e = object().eulerAngles();
  rotationYAxis = e.y;
  rotationXAxis = e.x;
  // A body is optional; freezing its rotation keeps physics from turning the object against
  // lateUpdate.
  if (auto* body = object().getComponent<RigidBody>()) body->setFreezeRotation(true);
}

void OrbitCam::lateUpdate() {
  SceneObject* t = target.get();
  // Without a target the velocities are kept undecayed.
  if (!t) return;
  rotationYAxis += velocityX;
  rotationXAxis -= velocityY;
  rotationXAxis = ClampAngle(rotationXAxis, yMinLimit, yMaxLimit);

  Quat q = math::euler(rotationXAxis, rotationYAxis, 0.0f);
  // At zero angles the camera sits distance units from the target toward negative z.
  Vec3 p = t->position() + q * Vec3(0.0f, 0.0f, -distance);
  object().setRotation(q);
  object().setPosition(p);

  float dt = static_cast<float>(world().clock().deltaTime());
  // Decay follows use, so a new velocity counts in full once. With smoothTime 2 and a 0.02 s
  // frame, 4% is lost.
  velocityX = math::lerp(velocityX, 0.0f, dt * smoothTime);
  velocityY = math::lerp(velocityY, 0.0f, dt * smoothTime);
}

}  // namespace snow
