// A value moved to a target over a time, and the full-screen fade overlay
// built on it. The engine advances both on scaled time, so a fade stands
// still while the time scale is 0. The renderer draws the overlay as an
// opaque black layer with the overlay's amount as opacity.
#pragma once

#include <algorithm>

namespace snow {

class Tween {
 public:
  float value() const { return value_; }
  void set(float v) { value_ = start_ = target_ = v; duration_ = elapsed_ = 0.0; }
  // Moves linearly from the current value to `target` over `seconds`.
  void to(float target, double seconds) {
    start_ = value_;
    target_ = target;
    duration_ = seconds;
    elapsed_ = 0.0;
    if (seconds <= 0.0) value_ = target;
  }
  bool running() const { return elapsed_ < duration_; }
  void advance(double dt) {
    if (!running()) return;
    elapsed_ = std::min(duration_, elapsed_ + dt);
    double t = duration_ > 0.0 ? elapsed_ / duration_ : 1.0;
    value_ = static_cast<float>(start_ + (target_ - start_) * t);
  }

 private:
  float value_ = 0.0f;
  float start_ = 0.0f;
  float target_ = 0.0f;
  double duration_ = 0.0;
  double elapsed_ = 0.0;
};

class FadeOverlay {
 public:
  // Makes the overlay exist (it is created clear the first time).
  void ensure() { exists_ = true; }
  bool exists() const { return exists_; }
  // Opacity, 0 clear to 1 black.
  float amount() const { return tween_.value(); }
  void tweenTo(float amount, double seconds) {
    ensure();
    tween_.to(amount, seconds);
  }
  void advance(double scaledDt) { tween_.advance(scaledDt); }
  void reset() { tween_.set(0.0f); }

 private:
  bool exists_ = false;
  Tween tween_;
};

}  // namespace snow
