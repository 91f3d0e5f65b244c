#include "effects/IKHandling.h"

#include "platform/Animator.h"
#include "platform/SceneObject.h"

namespace snow {

void IKHandling::describe(TypeBuilder<IKHandling>& t) {
  t.field("IKWeight", &IKHandling::IKWeight).field("IKTarget", &IKHandling::IKTarget);
}

void IKHandling::start() { anim = object().getComponent<Animator>(); }

void IKHandling::onIK() {
  // Only the right hand's position goal; its rotation and every other limb
  // stay with the animation. The animator resets the weight after solving,
  // so the goal lasts for this frame only.
  // With no target there is no goal: the weight stays 0 and the hand keeps
  // its animated place instead of reaching for a stale or zero position.
  if (!anim || !IKTarget) return;
  anim->setIKPositionWeight(IKWeight);
  anim->setIKPosition(IKTarget->position());
}

}  // namespace snow
