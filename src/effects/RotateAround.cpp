#include "effects/RotateAround.h"

#include "platform/Clock.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void RotateAround::describe(TypeBuilder<RotateAround>& t) {
  t.field("target", &RotateAround::target).field("speedMod", &RotateAround::speedMod);
}

void RotateAround::start() {
  // Without a target the object circles the centre the scene gave `point`.
  if (target) point = target->position();
  object().lookAt(point, math::kUp);
}

void RotateAround::update() {
  float dt = static_cast<float>(world().clock().deltaTime());
  object().rotateAround(point, math::kUp, 20.0f * dt * speedMod);
}

}  // namespace snow
