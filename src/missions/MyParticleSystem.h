// A fire put out by the robot's water jet. Counts the particle collisions
// the engine reports for its object against the shared hitCount, steps the
// flames down from high to medium to low to out, then fades and runs the
// level's follow-up: a stretcher scene and the end of the level (levels 1,
// 2 and the second fire of 5 and 8), or back to play with the next
// objective (the first fire of 5 and 8, level 7's car).
//
// Depends on the gameplay manager (fade, dialog, level end) and the level
// loader's cut-scene objects. Levels 3, 4 and 6 put a fire out and nothing
// follows.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;
class GamePlayManager;

class MyParticleSystem : public Behaviour {
 public:
  static void describe(TypeBuilder<MyParticleSystem>& t);

  // --- fields ---
  float val = 0.0f;  // hitCount as it was before the latest report
  SceneObject* fireHigh = nullptr;
  SceneObject* fireMedium = nullptr;
  SceneObject* fireLow = nullptr;
  GamePlayManager* gpm = nullptr;

  // --- operations (also the delayed-call names) ---
  void completeScene();
  void returnToGame();
  void levelcomplete();

  // The physics layer calls this for every water particle that hits the
  // fire's object (the other object is not used).
  void onParticleCollision(SceneObject& other) override;

 private:
  void arrowsOnAndCountFromZero();
  void closingStretcherScene(SceneObject* scene);
  void midLevelStretcherScene(SceneObject* scene);
};

}  // namespace snow
