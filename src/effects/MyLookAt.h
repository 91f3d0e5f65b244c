// Turns its object to face `target` every frame (world up as up). The
// direction arrows carry it; each destination point makes itself their
// target when it first becomes active.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;

class MyLookAt : public Behaviour {
 public:
  static void describe(TypeBuilder<MyLookAt>& t);
  SceneObject* target = nullptr;
  void update() override;
};

}  // namespace snow
