#include "effects/RotateAround.h"

#include "platform/Clock.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void RotateAround::describe(TypeBuilder<RotateAround>& t) {
  t.field("target", &RotateAround::target)
      .field("speedMod", &RotateAround::speedMod)
      .field("point", &RotateAround::point);
}

void RotateAround::start() {
  // Without a target (unset, or destroyed before this first frame) the
  // object circles the centre the scene gave `point`.
  if (SceneObject* t = target.get()) point = t->position();
  object().lookAt(point, math::kUp);
}

void RotateAround::update() {
  float dt = static_cast<float>(world().clock().deltaTime());
  object().rotateAround(point, math::kUp, 20.0f * dt * speedMod);
}

}  // namespace snow
