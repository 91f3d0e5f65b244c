// A vehicle with lifting hooks that picks up a container, drops it and hands
// control back to the player; it also walks a civilian back along its path
// and costs 3 s of mission time per contact with traffic. The sequences are
// chains of delayed calls started from the scene (pickUpGarbage,
// CivilianReturn). One pickup completes level 1; from level 4 on the first
// pickup reveals the next destination and the second completes the level.
//
// Depends on the gameplay manager (timer, camera, heads-up display, player
// body, level end), an Animator on its own object ("isPick", "isDrop") and,
// for the walk back, a civilian with an Animator and a MyWayPoint.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;
class GamePlayManager;

class GarbageTruck : public Behaviour {
 public:
  static void describe(TypeBuilder<GarbageTruck>& t);

  // --- fields, set in the scene ---
  GamePlayManager* gpm = nullptr;
  SceneObject* civilian = nullptr;
  SceneObject* trashCan = nullptr;         // lifted on the hooks
  SceneObject* hooks = nullptr;
  SceneObject* garbage = nullptr;          // hidden when the pickup ends
  SceneObject* nextDestination = nullptr;  // shown after the first pickup, level 4 on

  // --- operations (also the delayed-call names) ---
  void pickUpGarbage();
  void dropGarbage();
  void startFade();
  void returnToGame();
  void CivilianReturn();
  void CivilianReturn2();
  void CivilianReturn3();
  void Complete();
  void Fail();

  // The physics layer calls this when a contact of the vehicle begins.
  void onContactBegin(SceneObject& other) override;
};

}  // namespace snow
