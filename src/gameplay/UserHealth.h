// The heads-up display's five-segment bar of what is left of the fire (or
// the burning building) being worked: changeHealth hides the segment that
// matches the shared hit counter, emptying the bar from its fifth segment
// towards its first. Nothing shows a hidden segment again except a scene
// reload.
//
// It also tells the player which blows count: each counted blow or dose of
// water rings `countedSound` and flashes `countedMark`; a punch that ends
// with the counter unchanged while the robot stands at a burning target (the
// fist started inside the wall, so it crossed nothing) buzzes `missedSound`
// and shows `missedMark`, which says to step back.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;
class GamePlayManager;
class AudioSource;

class UserHealth : public Behaviour {
 public:
  static void describe(TypeBuilder<UserHealth>& t);
  GamePlayManager* gpm = nullptr;
  SceneObject* health1 = nullptr;
  SceneObject* health2 = nullptr;
  SceneObject* health3 = nullptr;
  SceneObject* health4 = nullptr;
  SceneObject* health5 = nullptr;
  AudioSource* countedSound = nullptr;
  AudioSource* missedSound = nullptr;
  SceneObject* countedMark = nullptr;
  SceneObject* missedMark = nullptr;

  // Every counted blow or dose of water (the fires' and buildings' relays).
  void changeHealth();
  // Delayed calls that take the marks away again.
  void hideCountedMark();
  void hideMissedMark();

  // Every frame: watches the robot's punch for one that counted nothing.
  void update() override;

 private:
  bool punching_ = false;  // the robot's punch was on last frame
  int hitsAtPunch_ = 0;    // the hit counter when it began
};

}  // namespace snow
