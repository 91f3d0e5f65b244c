// Turns a humanoid character's right forearm toward Target every frame after
// the animation pose is applied, then applies the fixed correction Offset
// (Euler degrees) in the bone's own frame. The next frame's pose overwrites
// the bone, so the aim is redone every frame. Depends on the Animator's bone
// map on its own object.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;
class Animator;

class AimScript : public Behaviour {
 public:
  static void describe(TypeBuilder<AimScript>& t);
  SceneObject* Target = nullptr;
  Vec3 Offset{0.0f};
  Animator* anim = nullptr;
  SceneObject* chest = nullptr;  // the right lower arm (forearm), despite the name

  // Once before the first frame: the animator and its forearm bone.
  void start() override;
  // Every frame after the animation and IK pass: aim, then correct.
  void lateUpdate() override;
};

}  // namespace snow
