// A scene trigger that hands play over to a scripted step: the first time an
// object tagged `tag` (the player, by default) enters its trigger volume, it
// freezes that object's physics body if `freezeBody` (kinematic: the vehicle
// stops dead where it is), deactivates the objects of `hide`, activates those
// of `show`, then runs the `onEnter` bindings in order (the same bindings a
// button runs on a press: target, component type, operation, argument).
//
// Levels use it to start what a player reaches: the lift of a container in
// front of the truck, the controls of a crane. `only`, when set, narrows the
// entries to that object and its children (the truck, not the robot, which
// carries the same tag). With `once` false it reacts to every entry.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/Ui.h"

namespace snow {

class SceneObject;

class TriggerRelay : public Behaviour {
 public:
  static void describe(TypeBuilder<TriggerRelay>& t);

  std::string tag = "Player";
  SceneObject* only = nullptr;
  bool once = true;
  bool freezeBody = false;
  std::vector<SceneObject*> hide;
  std::vector<SceneObject*> show;
  std::vector<ButtonBinding> onEnter;

  // The physics layer calls this when a collider enters the trigger.
  void onTriggerEnter(SceneObject& other) override;

 private:
  bool fired_ = false;
};

}  // namespace snow
