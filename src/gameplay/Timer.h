// The heads-up display's countdown: starts from the level's time, shows
// minutes and seconds as "m:ss", and marks the level failed once 1 s or less
// is left.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class Text;

class Timer : public Behaviour {
 public:
  static void describe(TypeBuilder<Timer>& t);

  float timeLeft = 300.0f;  // seconds
  bool stop = false;
  float minutes = 0.0f;
  float seconds = 0.0f;
  Text* text = nullptr;

  void startTimer(float from);

  // Once before the first frame: the level's time.
  void start() override;
  // Every frame while counting.
  void update() override;

 private:
  // The per-frame step: count down by the frame's scaled time and show it.
  void countDown();
};

}  // namespace snow
