// A scene-side wire from a physics event to operations: after `event`
// reaches its object (from another object tagged `otherTag`, or any when
// empty) it runs its `onEvent` bindings, as a button runs its onClick. The
// components of an object hear an event in their order, so a relay placed
// after the behaviour that reacts to the event runs after that reaction:
// the heads-up display's health bar drops a segment after each hit that a
// fire or a burning building has counted.
//
// Events: "particleCollision", "triggerEnter", "triggerExit", "contactBegin".
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/Ui.h"

namespace snow {

class EventRelay : public Component {
 public:
  static void describe(TypeBuilder<EventRelay>& t);

  // The physics layer calls these when the event reaches the object.
  void onParticleCollision(SceneObject& other) override { relay("particleCollision", other); }
  void onTriggerEnter(SceneObject& other) override { relay("triggerEnter", other); }
  void onTriggerExit(SceneObject& other) override { relay("triggerExit", other); }
  void onContactBegin(SceneObject& other) override { relay("contactBegin", other); }

  std::string event;
  std::string otherTag;
  std::vector<ButtonBinding> onEvent;

 private:
  void relay(const char* name, SceneObject& other);
};

}  // namespace snow
