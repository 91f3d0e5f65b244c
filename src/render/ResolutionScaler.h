// The auto resolution scale of the 3D view: the run loop hands it each
// frame's time, and it lowers the scale while frames run over the budget
// (16.7 ms, 60 a second) and raises it back when a step up is expected to
// fit with room to spare. Against pumping (up, over budget, down, up ...):
// it judges the median of a window of frames, not one frame; after any
// change it waits a window before judging again; a step up is only taken
// when the frame time, scaled by the pixels that step adds, stays under
// kRaiseShare of the budget; and each step up that had to be taken back
// doubles the wait before the next try. Pure logic, no GL: tests feed it
// frame times.
#pragma once

#include <vector>

namespace snow {

class ResolutionScaler {
 public:
  static constexpr double kBudgetMs = 1000.0 / 60.0;
  static constexpr double kRaiseShare = 0.8;
  static constexpr int kWindowFrames = 30;      // judged as one median
  static constexpr int kRaiseWaitFrames = 120;  // after a drop, before a step up (doubles on a failed one)
  static constexpr float kSteps[] = {1.0f, 0.85f, 0.7f, 0.5f};

  // The scale the next frame draws at, 0.5 .. 1.
  float scale() const { return kSteps[step_]; }
  // The run loop calls this after each frame with the frame's own time
  // (without its pacing pause), drawn at scale().
  void addFrame(double milliseconds);
  // Back to full scale with nothing judged (auto switched on again).
  void reset();

 private:
  static constexpr int kStepCount = static_cast<int>(sizeof(kSteps) / sizeof(kSteps[0]));
  int step_ = 0;
  std::vector<double> window_;
  int sinceChange_ = 0;      // frames since the last change
  int raiseWait_ = kRaiseWaitFrames;
  bool lastWasRaise_ = false;
};

}  // namespace snow
