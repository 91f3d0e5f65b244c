#include "cameras/SmoothFollowCam.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/PhysicsQueries.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void SmoothFollowCam::describe(TypeBuilder<SmoothFollowCam>& t) {
  t.field("target", &SmoothFollowCam::target)
      .field("distance", &SmoothFollowCam::distance)
      .field("height", &SmoothFollowCam::height)
      .field("heightDamping", &SmoothFollowCam::heightDamping)
      .field("rotationDamping", &SmoothFollowCam::rotationDamping)
      .field("pivotHeight", &SmoothFollowCam::pivotHeight, 0.0f, 20.0f)
      .field("lookHeight", &SmoothFollowCam::lookHeight, 0.0f, 20.0f)
      .field("clearance", &SmoothFollowCam::clearance, 0.0f, 2.0f)
      .field("easeOut", &SmoothFollowCam::easeOut, 0.1f, 50.0f);
  t.op("shake", &SmoothFollowCam::shake);
}

void SmoothFollowCam::lateUpdate() {
  SceneObject* t = target.get();
  if (!t) return;
  float dt = static_cast<float>(world().clock().deltaTime());
  SceneObject& self = object();

  float wantedHeading = t->eulerAngles().y;
  float wantedHeight = t->position().y + height;
  float heading = offSpot_ ? heading_ : self.eulerAngles().y;
  // Pulled in or shaken, the camera stood off the spot it eases toward:
  // the easing goes on from that spot's own height.
  float currentHeight = offSpot_ ? height_ : self.position().y;

  // lerpAngle takes the shorter arc: from 0 toward 350 it turns to -10.
  heading = math::lerpAngle(heading, wantedHeading, rotationDamping * dt);
  currentHeight = math::lerp(currentHeight, wantedHeight, heightDamping * dt);

  Vec3 p = t->position() - math::euler(0.0f, heading, 0.0f) * math::kForward * distance;
  p.y = currentHeight;
  height_ = currentHeight;
  heading_ = heading;

  // In front of whatever stands in the way, at once; back out gently, never
  // past what is in the way now.
  Vec3 pivot = t->position() + Vec3(0.0f, pivotHeight, 0.0f);
  PhysicsQueries::Hit hit = world().physicsQueries().sweepSphere(pivot, p, clearance, t);
  float open = hit.object ? hit.fraction : 1.0f;
  reach_ = std::min(open, reach_ + (1.0f - reach_) * std::min(1.0f, easeOut * dt) + 1e-4f);
  reach_ = std::clamp(reach_, 0.0f, 1.0f);
  offSpot_ = reach_ < 1.0f || shakeLeft_ > 0.0f;
  if (reach_ < 1.0f) p = pivot + (p - pivot) * reach_;
  if (shakeLeft_ > 0.0f) {
    // A jolt that dies away: fast sines, so every run shakes the same.
    float k = shakeLeft_ / kShakeSeconds * kShakeMetres;
    float s = shakeLeft_ * 90.0f;
    p += Vec3(std::sin(s) * k, std::cos(s * 1.3f) * k, 0.0f);
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
  }
  self.setPosition(p);
  // Pulled in close, it looks at the pivot rather than down at the feet.
  Vec3 look = t->position() + Vec3(0.0f, lookHeight, 0.0f);
  self.lookAt(glm::mix(pivot, look, reach_), math::kUp);
}

}  // namespace snow
