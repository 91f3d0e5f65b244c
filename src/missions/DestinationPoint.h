// A destination point of the gameplay scene. The tag of its own object picks
// its role: "fire" (a burning building or car the robot batters), "Player"
// (the hazard sensor on the truck), "basket" (a checkpoint that reveals the
// next destination, once) or "box" (a goal point that gives the next
// instruction or starts the closing cut-scene). It also owns the per-level
// cut-scene chain (CompleteScene, startFade, returnToGame, returnToGame2, cc)
// and the level's success and failure ends (Complete, Complete2, Fail).
//
// Depends on the gameplay manager (fades, dialog, level end), the level
// loader's cut-scene objects and the shared counters of GameConstants.
// Levels 1 to 8 have branches; any other level makes every step a no-op.
// Delayed calls keep running after the point hides itself.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;
class GamePlayManager;

class DestinationPoint : public Behaviour {
 public:
  static void describe(TypeBuilder<DestinationPoint>& t);

  // --- fields, set in the scene ---
  GamePlayManager* gpm = nullptr;
  SceneObject* nextDestination = nullptr;  // shown when a checkpoint fires
  bool oneTimeCheck = false;               // a checkpoint fires once
  bool completeTimeCheck = false;          // Complete ends the level once
  SceneObject* explosion = nullptr;        // the hazard sensor's blast

  // --- operations (also the delayed-call names) ---
  void startNext();
  void startFade();
  void CompleteScene();
  void returnToGame();
  void returnToGame2();
  void cc();
  void Complete();
  void Complete2();
  void Fail();

  // --- lifecycle ---
  // The scene calls this once before the point's first frame (also when a
  // point shown later first becomes active): the arrows aim at this point.
  void start() override;
  // The physics layer calls this when a collider enters the point's volume.
  void onTriggerEnter(SceneObject& other) override;
  // The physics layer calls this when a collider leaves the point's volume.
  void onTriggerExit(SceneObject& other) override;

 private:
  void onFireTargetHit();
  void onHazardTouched();
  void onCheckpointReached();
  void onGoalPointReached();
  void showInstruction(const char* text);
  void arrowsOff();
  void hideProgressBar();
};

}  // namespace snow
