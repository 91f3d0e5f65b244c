#include "cameras/SmoothFollowCam.h"

#include "platform/Clock.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void SmoothFollowCam::describe(TypeBuilder<SmoothFollowCam>& t) {
  t.field("target", &SmoothFollowCam::target)
      .field("distance", &SmoothFollowCam::distance)
      .field("height", &SmoothFollowCam::height)
      .field("heightDamping", &SmoothFollowCam::heightDamping)
      .field("rotationDamping", &SmoothFollowCam::rotationDamping);
}

void SmoothFollowCam::lateUpdate() {
  SceneObject* t = target.get();
  if (!t) return;
  float dt = static_cast<float>(world().clock().deltaTime());
  SceneObject& self = object();

  float wantedHeading = t->eulerAngles().y;
  float wantedHeight = t->position().y + height;
  float heading = self.eulerAngles().y;
  float currentHeight = self.position().y;

  // lerpAngle takes the shorter arc: from 0 toward 350 it turns to -10.
  heading = math::lerpAngle(heading, wantedHeading, rotationDamping * dt);
  currentHeight = math::lerp(currentHeight, wantedHeight, heightDamping * dt);

  Vec3 p = t->position() - math::euler(0.0f, heading, 0.0f) * math::kForward * distance;
  p.y = currentHeight;
  self.setPosition(p);
  self.lookAt(t->position(), math::kUp);
}

}  // namespace snow
