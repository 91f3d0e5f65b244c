// Pulls the robot's right hand to IKTarget through the animator's
// inverse-kinematics pass while enabled (the water jet enables it).
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;
class Animator;

class IKHandling : public Behaviour {
 public:
  static void describe(TypeBuilder<IKHandling>& t);
  Animator* anim = nullptr;
  float IKWeight = 1.0f;
  SceneObject* IKTarget = nullptr;

  // Once before the first frame: find the animator on this object.
  void start() override;
  // The animator's IK pass, every frame while enabled.
  void onIK() override;
};

}  // namespace snow
