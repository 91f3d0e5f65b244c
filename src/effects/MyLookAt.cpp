/*
 * Re-aims at the target's current position each update; a null target changes nothing.
 */
#include "effects/MyLookAt.h"

#include "platform/SceneObject.h"

namespace snow {

void MyLookAt::describe(TypeBuilder<MyLookAt>& t) { t.field("target", &MyLookAt::target); }

void MyLookAt::update() {
  if (target) object().lookAt(target->position(), math::kUp);
}

}  // namespace snow
