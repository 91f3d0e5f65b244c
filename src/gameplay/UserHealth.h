// The heads-up display's five-segment health bar: changeHealth hides the
// segment that matches the shared hit counter, emptying the bar from its
// fifth segment towards its first. Nothing shows a hidden segment again
// except a scene reload.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;
class GamePlayManager;

class UserHealth : public Behaviour {
 public:
  static void describe(TypeBuilder<UserHealth>& t);
  GamePlayManager* gpm = nullptr;
  SceneObject* health1 = nullptr;
  SceneObject* health2 = nullptr;
  SceneObject* health3 = nullptr;
  SceneObject* health4 = nullptr;
  SceneObject* health5 = nullptr;

  void changeHealth();
};

}  // namespace snow
