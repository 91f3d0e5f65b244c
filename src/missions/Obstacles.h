// A trigger of the level's scene content with two roles by its own tag:
// "obstacle" fails the level 3 s after the player drives into it (the
// vehicle freezes, the obstacle blinks in its flash material, a crash sound
// plays, an animated obstacle stops), "End" completes the level 3 s after
// the player reaches it. Neither end is guarded: every entry schedules its
// own.
//
// Depends on the gameplay manager (crash sound, heads-up display, level
// end) and, for an obstacle, a MeshRenderer on its own object.
#pragma once

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;
class GamePlayManager;

class Obstacles : public Behaviour {
 public:
  static void describe(TypeBuilder<Obstacles>& t);

  // --- fields ---
  GamePlayManager* gpm = nullptr;
  MaterialRef materialToRender;  // flash material while blinking
  MaterialRef objectMaterial;    // own material, taken before the first frame
  bool isAnimator = false;       // an animated obstacle stops when hit

  // --- operations (also the delayed-call names) ---
  void changeMaterial();
  void changeMaterial2();
  void LevelFail();
  void Complete();

  // The scene calls this once before the first frame: remember the material.
  void start() override;
  // The physics layer calls this when a collider enters the trigger.
  void onTriggerEnter(SceneObject& other) override;

 private:
  void setRendered(const MaterialRef& material);
};

}  // namespace snow
