// The auto resolution scale: down while frames run over 16.7 ms, back up
// when there is room, and no pumping when the step up would not fit.
#include <gtest/gtest.h>

#include "render/ResolutionScaler.h"

namespace snow::test {
namespace {

void feed(ResolutionScaler& s, double ms, int frames) {
  for (int i = 0; i < frames; ++i) s.addFrame(ms);
}

TEST(ResolutionScaler, ForcedSlowFramesLowerTheScaleStepByStepAndRoomRaisesItBack) {
  ResolutionScaler s;
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
  feed(s, 30.0, ResolutionScaler::kWindowFrames - 1);
  EXPECT_FLOAT_EQ(s.scale(), 1.0f) << "judged on a whole window, not one frame";
  feed(s, 30.0, 1);
  EXPECT_FLOAT_EQ(s.scale(), 0.85f);
  feed(s, 30.0, 2 * ResolutionScaler::kWindowFrames);
  EXPECT_FLOAT_EQ(s.scale(), 0.5f);
  // Quick frames again: back up, one step at a time, each after a wait.
  feed(s, 4.0, ResolutionScaler::kRaiseWaitFrames - 1);
  EXPECT_FLOAT_EQ(s.scale(), 0.5f);
  feed(s, 4.0, 4 * ResolutionScaler::kRaiseWaitFrames + ResolutionScaler::kWindowFrames * 4);
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
  // Slow again for long: never below the lowest step.
  feed(s, 30.0, 20 * ResolutionScaler::kWindowFrames);
  EXPECT_FLOAT_EQ(s.scale(), 0.5f);
}

TEST(ResolutionScaler, AFrameTimeJustUnderTheBudgetStaysWithoutPumping) {
  ResolutionScaler s;
  feed(s, 20.0, ResolutionScaler::kWindowFrames);
  ASSERT_FLOAT_EQ(s.scale(), 0.85f);
  // 14 ms at 0.85 would be about 19 ms at full scale: no step up is tried.
  for (int i = 0; i < 20 * ResolutionScaler::kRaiseWaitFrames; ++i) {
    s.addFrame(14.0);
    ASSERT_FLOAT_EQ(s.scale(), 0.85f) << "frame " << i;
  }
}

TEST(ResolutionScaler, OneLongFrameInAWindowChangesNothing) {
  ResolutionScaler s;
  for (int i = 0; i < 20 * ResolutionScaler::kWindowFrames; ++i) s.addFrame(i % 10 == 0 ? 80.0 : 9.0);
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
}

TEST(ResolutionScaler, AStepUpThatDoesNotHoldWaitsTwiceAsLongBeforeTheNext) {
  ResolutionScaler s;
  feed(s, 20.0, ResolutionScaler::kWindowFrames);  // down to 0.85
  // Room by the estimate, but at full scale the frames run over again.
  int changes = 0;
  float last = s.scale();
  for (int i = 0; i < 30 * ResolutionScaler::kRaiseWaitFrames; ++i) {
    s.addFrame(s.scale() > 0.9f ? 18.0 : 9.0);
    if (s.scale() != last) ++changes;
    last = s.scale();
  }
  // Every try costs a window over budget; the waits double, so the tries
  // thin out: 1, 2, 4, 8 ... waits.
  EXPECT_LE(changes, 2 * 5);
  EXPECT_GE(changes, 2);
}

}  // namespace
}  // namespace snow::test
