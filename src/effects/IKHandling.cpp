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
  if (!anim) return;
  anim->setIKPositionWeight(IKWeight);
  if (IKTarget) anim->setIKPosition(IKTarget->position());
}

}  // namespace snow
