/*
 * Toggles an animator bool through two delayed calls that schedule each other, begun once by
 * start. With time at 4, "goBack" turns true at 4 s, false at 8 s and true again at 12 s. The
 * trigger handler sets a separate bool and leaves this cycle running.
 */
#include "missions/AnimationSet.h"

#include <string>

#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void AnimationSet::describe(TypeBuilder<AnimationSet>& t) {
  t.field("animator", &AnimationSet::animator).field("time", &AnimationSet::time);
  t.op("goBack", &AnimationSet::goBack).op("goBackAgain", &AnimationSet::goBackAgain);
  t.check([](const AnimationSet& a) -> std::string {
    // The methods use animator without a null test and rely on this check.
    if (!a.animator) return "field animator: an animated prop needs its Animator (goBack, goUp)";
    return {};
  });
}

void AnimationSet::start() { invoke("goBack", time); }

void AnimationSet::goBack() {
  animator->setBool("goBack", true);
  invoke("goBackAgain", time);
}

void AnimationSet::goBackAgain() {
  animator->setBool("goBack", false);
  invoke("goBack", time);
}

void AnimationSet::onTriggerEnter(SceneObject& other) {
  world().log().info("Obstacles:OnTriggerEnter: other is: " + other.name());
  if (object().compareTag("pole") && other.compareTag("Player")) animator->setBool("goUp", true);
}

}  // namespace snow
