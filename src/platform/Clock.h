// Game time and the fixed physics step, in one object. dt is the real frame
// time times the global time scale; headless runs use a fixed real dt of
// 1/60 s. While the time scale is 0, scaled time stands still: delayed calls,
// tweens, countdowns and physics stop.
//
// The clock also keeps the physics accumulator: each frame it says how many
// fixed steps of kFixedStep the physics layer runs (fixedSteps()) and what
// share of a step is left over (stepFraction(), which the renderer uses to
// draw moving bodies between their last two steps). Game time and physics
// time always agree: a frame that would need more than kMaxStepsPerFrame
// steps is shortened, for everything, to the steps that run, so a slow
// device plays slower instead of letting the world fall behind its clock.
#pragma once

namespace snow {

class Clock {
 public:
  static constexpr double kFixedStep = 1.0 / 60.0;  // seconds of game time per physics step
  // Steps one frame may run: the windowed loop's longest frame (0.1 s, ten
  // frames a second) fits whole, with the carried remainder.
  static constexpr int kMaxStepsPerFrame = 6;

  // Scaled duration of the current frame, seconds.
  double deltaTime() const { return deltaTime_; }
  // Scaled seconds since the application started.
  double time() const { return time_; }
  // Real seconds since the application started.
  double realTime() const { return realTime_; }
  double timeScale() const { return timeScale_; }
  // Negative or not a number freezes (scale 0); time never runs backwards.
  void setTimeScale(double scale) { timeScale_ = scale > 0.0 ? scale : 0.0; }
  unsigned long long frameCount() const { return frameCount_; }
  // Physics steps this frame owes (0 .. kMaxStepsPerFrame).
  int fixedSteps() const { return fixedSteps_; }
  // Game time not yet stepped, as a share of one step, in [0, 1).
  double stepFraction() const { return accumulator_ / kFixedStep; }

  // The engine calls this once at the top of every frame.
  void advance(double realDt) {
    double scaled = realDt * timeScale_;
    fixedSteps_ = 0;
    if (scaled > 0.0) {
      double owed = accumulator_ + scaled;
      // The slack keeps a frame of exactly one step from leaving a step's
      // worth of rounding behind.
      while (owed + 1e-9 >= kFixedStep && fixedSteps_ < kMaxStepsPerFrame) {
        owed -= kFixedStep;
        ++fixedSteps_;
      }
      if (owed + 1e-9 >= kFixedStep) {
        // Too long a frame: the game steps only as far as physics does.
        scaled -= owed;
        owed = 0.0;
      }
      accumulator_ = owed > 0.0 ? owed : 0.0;
    } else {
      scaled = 0.0;
    }
    deltaTime_ = scaled;
    time_ += deltaTime_;
    realTime_ += realDt;
    ++frameCount_;
  }

 private:
  double deltaTime_ = 0.0;
  double time_ = 0.0;
  double realTime_ = 0.0;
  double timeScale_ = 1.0;
  double accumulator_ = 0.0;  // scaled seconds not yet stepped, below one step
  int fixedSteps_ = 0;
  unsigned long long frameCount_ = 0;
};

}  // namespace snow
