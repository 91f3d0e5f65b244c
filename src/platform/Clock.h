// Game time. dt is the real frame time times the global time scale; headless
// runs use a fixed real dt of 1/60 s. While the time scale is 0, scaled time
// stands still: delayed calls, tweens, countdowns and physics stop.
#pragma once

namespace snow {

class Clock {
 public:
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

  // The engine calls this once at the top of every frame.
  void advance(double realDt) {
    deltaTime_ = realDt * timeScale_;
    time_ += deltaTime_;
    realTime_ += realDt;
    ++frameCount_;
  }

 private:
  double deltaTime_ = 0.0;
  double time_ = 0.0;
  double realTime_ = 0.0;
  double timeScale_ = 1.0;
  unsigned long long frameCount_ = 0;
};

}  // namespace snow
