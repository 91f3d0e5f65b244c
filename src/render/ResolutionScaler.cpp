#include "render/ResolutionScaler.h"

#include <algorithm>

namespace snow {

void ResolutionScaler::reset() {
  step_ = 0;
  window_.clear();
  sinceChange_ = 0;
  raiseWait_ = kRaiseWaitFrames;
  lastWasRaise_ = false;
}

void ResolutionScaler::addFrame(double milliseconds) {
  ++sinceChange_;
  window_.push_back(milliseconds);
  if (static_cast<int>(window_.size()) < kWindowFrames) return;
  std::vector<double> sorted = window_;
  window_.clear();
  std::nth_element(sorted.begin(), sorted.begin() + kWindowFrames / 2, sorted.end());
  const double median = sorted[kWindowFrames / 2];
  if (median > kBudgetMs && step_ + 1 < kStepCount) {
    // A step up that did not hold: wait twice as long before the next one.
    raiseWait_ = lastWasRaise_ && sinceChange_ <= 2 * kWindowFrames ? raiseWait_ * 2 : raiseWait_;
    ++step_;
    sinceChange_ = 0;
    lastWasRaise_ = false;
    return;
  }
  if (step_ > 0 && sinceChange_ >= raiseWait_) {
    // Frames cost at most in proportion to the pixels drawn: the step up's
    // share of pixels over this one's bounds the frame it would bring.
    const double up = kSteps[step_ - 1], now = kSteps[step_];
    if (median * (up * up) / (now * now) < kBudgetMs * kRaiseShare) {
      --step_;
      sinceChange_ = 0;
      lastWasRaise_ = true;
    }
  }
}

}  // namespace snow
