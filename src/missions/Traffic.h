// A traffic car that stops while the player or another traffic car is in
// the zone in front of it (its trigger) and drives on 6 s after anything
// has left that zone. Its motion is the ConstantMotion components on its
// object and active children; this behaviour only disables and enables them.
// Nothing cancels a scheduled restart: every exit runs its own countdown.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectRef.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;

class Traffic : public Behaviour {
 public:
  static void describe(TypeBuilder<Traffic>& t);

  // The last object tagged "Player" or "Enemy" that entered the zone. A
  // weak reference: a remembered car destroyed meanwhile reads as none, so
  // a later countdown does not touch it (and does not restart the car).
  ObjectRef otherObj;

  // Delayed-call target, 6 s after an exit.
  void resumeMove();

  // The physics layer calls this when a collider enters the zone.
  void onTriggerEnter(SceneObject& other) override;
  // The physics layer calls this when a collider leaves the zone.
  void onTriggerExit(SceneObject& other) override;

 private:
  void setMoving(bool moving);
};

}  // namespace snow
