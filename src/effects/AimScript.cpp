#include "effects/AimScript.h"

#include "platform/Animator.h"
#include "platform/SceneObject.h"

namespace snow {

void AimScript::describe(TypeBuilder<AimScript>& t) {
  t.field("Target", &AimScript::Target).field("Offset", &AimScript::Offset);
}

void AimScript::start() {
  anim = object().getComponent<Animator>();
  chest = anim ? anim->boneTransform(HumanBone::RightLowerArm) : nullptr;
}

void AimScript::lateUpdate() {
  if (!chest || !Target) return;
  chest->lookAt(Target->position(), math::kUp);
  // Offset multiplies on the right: a turn in the bone's own frame, after the aim.
  chest->setRotation(chest->rotation() * math::euler(Offset));
}

}  // namespace snow
