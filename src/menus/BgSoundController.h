// Keeps one background-music object alive for the whole process: the first
// one created survives every scene load; a second one (brought in by loading
// a scene that has its own) destroys its object at once. Has no audio code;
// the music is the object's AudioSource, tagged "Music" in the scenes.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class BgSoundController : public Behaviour {
 public:
  static void describe(TypeBuilder<BgSoundController>&) {}
  ~BgSoundController() override;

  // The engine calls this once, when the behaviour is created (its object
  // first active), before any start of its scene.
  void onCreate() override;

  // The surviving controller; null before the first one is created and
  // after it is gone.
  static BgSoundController* Instance() { return instance; }

 private:
  static inline BgSoundController* instance = nullptr;
};

}  // namespace snow
