// An animated prop of the level: switches its animator's "goBack" on and
// off, each half lasting `time` seconds of scaled time (off for the first
// half), for as long as the scene lives. A prop tagged "pole" also rises
// ("goUp") when the player reaches it; nothing lowers it again.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class Animator;
class SceneObject;

class AnimationSet : public Behaviour {
 public:
  static void describe(TypeBuilder<AnimationSet>& t);

  Animator* animator = nullptr;  // with the bools "goBack" and "goUp"
  float time = 4.0f;             // seconds per half-cycle, read at each scheduling

  // The two halves of the cycle (also the delayed-call names).
  void goBack();
  void goBackAgain();

  // The scene calls this once before the first frame: the cycle begins.
  void start() override;
  // The physics layer calls this when a collider enters the prop's trigger.
  void onTriggerEnter(SceneObject& other) override;
};

}  // namespace snow
