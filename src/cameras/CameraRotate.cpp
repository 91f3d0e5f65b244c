/*
 * Circles a camera around a target, easing rotation and distance toward desired values. Init
 * captures the starting state and provides a target. Each lateUpdate then takes one branch, zoom
 * drag, orbit drag or idle, before the scroll zoom and placement that all three share. Position is
 * derived last, from the eased values.
 */
#include "cameras/CameraRotate.h"

#include <algorithm>
#include <cmath>

#include "cameras/ClampAngle.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void CameraRotate::describe(TypeBuilder<CameraRotate>& t) {
  t.field("targetObject", &CameraRotate::targetObject)
      .field("targetOffset", &CameraRotate::targetOffset)
      .field("averageDistance", &CameraRotate::averageDistance)
      .field("maxDistance", &CameraRotate::maxDistance)
      .field("minDistance", &CameraRotate::minDistance)
      .field("xSpeed", &CameraRotate::xSpeed)
      .field("ySpeed", &CameraRotate::ySpeed)
      .field("yMinLimit", &CameraRotate::yMinLimit)
      .field("yMaxLimit", &CameraRotate::yMaxLimit)
      .field("zoomSpeed", &CameraRotate::zoomSpeed)
      .field("panSpeed", &CameraRotate::panSpeed)
      .field("zoomDampening", &CameraRotate::zoomDampening)
      .field("rotateOnOff", &CameraRotate::rotateOnOff)
      .field("xDeg", &CameraRotate::xDeg)
      .field("yDeg", &CameraRotate::yDeg)
      .field("idleTimer", &CameraRotate::idleTimer)
      .field("idleSmooth", &CameraRotate::idleSmooth);
}

void CameraRotate::onEnable() { Init(); }

void CameraRotate::start() { Init(); }

void CameraRotate::Init() {
  SceneObject& self = object();
  // Init runs from both onEnable and start; a target already set is kept. A new one goes
  // averageDistance straight ahead, so with a zero targetOffset the computed position matches the
  // object's own.
  if (!targetObject) {
    SceneObject& created = world().createObject("Cam Target");
    created.setPosition(self.position() + self.forward() * averageDistance);
    targetObject = &created;
  }
  currentDistance = desiredDistance = averageDistance;
  rotation = currentRotation = desiredRotation = self.rotation();
  xDeg = math::angleBetween(math::kRight, self.right());
  yDeg = math::angleBetween(math::kUp, self.up());
  position = targetObject->position() - (rotation * math::kForward * currentDistance + targetOffset);
}

void CameraRotate::lateUpdate() {
  SceneObject* target = targetObject.get();
  if (!target) return;
  const Input& in = world().input();
  SceneObject& self = object();
  const float k = kStep;

  // This branch neither advances nor resets idleTimer and idleSmooth, so circling picks up
  // afterwards where it left off.
  if (in.mouseButton(2) && in.key(Key::LeftAlt) && in.key(Key::LeftControl)) {
    // Zoom drag: orientation is left alone this frame.
    desiredDistance -= in.axis("Mouse Y") * k * static_cast<float>(zoomSpeed) * 0.125f * std::fabs(desiredDistance);
  } else if (in.mouseButton(0)) {
    xDeg += in.axis("Mouse X") * xSpeed * k;
    yDeg -= in.axis("Mouse Y") * ySpeed * k;
    yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    desiredRotation = math::euler(yDeg, xDeg, 0.0f);
    currentRotation = self.rotation();
    // With zoomDampening at 5 the factor is 0.1: a tenth of the remaining turn each frame.
    rotation = math::nlerp(currentRotation, desiredRotation, zoomDampening * k);
    self.setRotation(rotation);
    idleTimer = 0.0f;
    idleSmooth = 0.0f;
  } else {
    // With the default rotateOnOff of 1, circling starts on the 51st idle
    // frame (1.02 > 1).
    idleTimer += k;
    if (idleTimer > rotateOnOff && rotateOnOff > 0.0f) {
      // The ramp feeds on itself: the first step adds 0.0001, and reaching 1 takes nearly 800
      // frames. At full ramp an xSpeed of 200 circles by 0.2 degrees a frame.
      idleSmooth += (idleSmooth + k) * 0.005f;
      idleSmooth = std::clamp(idleSmooth, 0.0f, 1.0f);
      xDeg += xSpeed * 0.001f * idleSmooth;
    }
    // Init stores yDeg unclamped, so the limits must be applied here even if no drag has happened.
    yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    desiredRotation = math::euler(yDeg, xDeg, 0.0f);
    currentRotation = self.rotation();
    // Twice the drag's easing while idle.
    rotation = math::nlerp(currentRotation, desiredRotation, zoomDampening * k * 2.0f);
    self.setRotation(rotation);
  }

  // Scroll zoom, proportional to the distance: slower close to the target.
  desiredDistance -= in.axis("Mouse ScrollWheel") * k * static_cast<float>(zoomSpeed) * std::fabs(desiredDistance);
  // Clamping after both zoom inputs bounds the drag as well as the scroll.
  desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
  currentDistance = math::lerp(currentDistance, desiredDistance, zoomDampening * k);

  // The offset is subtracted unrotated, in world axes: (0, -1, 0) raises the camera one unit at
  // any heading.
  position = target->position() - (rotation * math::kForward * currentDistance + targetOffset);
  self.setPosition(position);
}

}  // namespace snow
