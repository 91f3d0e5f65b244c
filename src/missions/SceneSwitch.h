// Show and hide steps of the mission chains. Every reference a chain
// switches is set in the scene; the few a level never uses may be left
// empty there, so a switch of an empty reference does nothing instead of
// crashing the level.
#pragma once

#include "platform/SceneObject.h"

namespace snow::missions {

inline void show(SceneObject* object) {
  if (object) object->setActive(true);
}

inline void hide(SceneObject* object) {
  if (object) object->setActive(false);
}

}  // namespace snow::missions
