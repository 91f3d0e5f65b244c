// The heads-up display's countdown: starts from the level's time, shows
// minutes and seconds as "m:ss", and marks the level failed once 1 s or less
// is left. It counts only time that passes after it started: the frame in
// which it starts subtracts nothing, so a five-minute level shows 5:00 after
// its first frame and every later frame is counted exactly once.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class Text;

class Timer : public Behaviour {
 public:
  static void describe(TypeBuilder<Timer>& t);

  float timeLeft = 300.0f;  // seconds
  float timeGiven = 300.0f; // seconds the level started with (startTimer's value)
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
  // The frame whose time the countdown has already taken (or in which it
  // started): a second step in that frame subtracts nothing.
  unsigned long long countedFrame_ = 0;
};

}  // namespace snow
