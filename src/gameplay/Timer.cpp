#include "gameplay/Timer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Clock.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

namespace {

// Level times in seconds, element L - 1 for level L; any other level has 300.
constexpr float kLevelTimes[] = {150.0f, 150.0f, 120.0f, 110.0f, 160.0f, 190.0f, 140.0f, 220.0f};
constexpr float kOtherLevelTime = 300.0f;

float levelTime(int level) {
  if (level >= 1 && level <= 8) return kLevelTimes[level - 1];
  return kOtherLevelTime;
}

// "{0:0}:{1:00}": minutes with no decimals, seconds to the nearest whole
// number (halves away from zero, llround) with at least two digits. Minutes
// are already whole (floored, or 0), so "%.0f" prints them exactly at any
// size (+ 0.0 turns a -0 into 0); seconds lie in [0, 59] here.
std::string formatClock(float minutes, float seconds) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f:%02lld", static_cast<double>(minutes) + 0.0, std::llround(seconds));
  return buf;
}

}  // namespace

void Timer::describe(TypeBuilder<Timer>& t) {
  t.field("timeLeft", &Timer::timeLeft)
      .field("stop", &Timer::stop)
      .field("minutes", &Timer::minutes)
      .field("seconds", &Timer::seconds)
      .field("text", &Timer::text);
  t.op("startTimer", &Timer::startTimer);
}

void Timer::start() { startTimer(levelTime(GameConstants::activeLevel)); }

void Timer::startTimer(float from) {
  stop = false;
  timeLeft = from;
  timeGiven = from;
  // The frame's dt passed before the timer started: its immediate step and
  // this frame's update show `from` and subtract nothing.
  countedFrame_ = world().clock().frameCount();
  countDown();
}

void Timer::update() {
  if (!stop) countDown();
}

void Timer::countDown() {
  // Scaled time: the countdown stands still while the game is frozen. Each
  // frame's time is taken once.
  const Clock& clock = world().clock();
  if (clock.frameCount() != countedFrame_) {
    countedFrame_ = clock.frameCount();
    timeLeft -= static_cast<float>(clock.deltaTime());
  }
  minutes = std::floor(timeLeft / 60.0f);
  // The cap keeps a remainder of 59.5 or more from showing as 60.
  seconds = std::fmod(timeLeft, 60.0f);
  if (seconds > 59.0f) seconds = 59.0f;
  if (minutes < 0.0f) {
    stop = true;
    minutes = 0.0f;
    seconds = 0.0f;
  }
  if (text) text->setText(formatClock(minutes, seconds));
  // Repeats every frame until the countdown stops; the gameplay manager's
  // poll reacts to the first.
  if (timeLeft <= 1.0f) GameConstants::isLevelFail = true;
}

}  // namespace snow
