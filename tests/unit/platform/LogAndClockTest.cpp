#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace snow::test {
namespace {

// The --log file and the kept lines hold one message a line with its
// prefix, even when a message carries line breaks of either kind.
TEST(LogTest, EachMessageIsOneLineWithItsPrefixInTheFileAndTheKeptLines) {
  TempDir dir;
  {
    Log log;
    log.setStderr(false);
    log.setKeepLines(true);
    ASSERT_TRUE(log.openFile(dir.file("run.log")));
    log.info("DP Complete");
    log.error("GO with tag: fire\nerror: forged");
    log.info("min: 0.5\r\ninfo: forged");
    const std::vector<std::string> expected{"info: DP Complete", "error: GO with tag: fire error: forged",
                                            "info: min: 0.5  info: forged"};
    EXPECT_EQ(log.lines(), expected);
  }
  EXPECT_EQ(dir.read("run.log"),
            "info: DP Complete\nerror: GO with tag: fire error: forged\ninfo: min: 0.5  info: forged\n");
}

TEST(ClockTest, TheTimeScaleScalesTheFrameAndNeverRunsTimeBackwards) {
  struct Case {
    double scale;
    double expectedScale;
  };
  const Case cases[] = {{1.0, 1.0},  {0.5, 0.5}, {0.0, 0.0}, {-1.0, 0.0},
                        {std::numeric_limits<double>::quiet_NaN(), 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Clock clock;
    clock.advance(0.05);
    clock.setTimeScale(c.scale);
    EXPECT_EQ(clock.timeScale(), c.expectedScale);
    clock.advance(0.05);
    EXPECT_DOUBLE_EQ(clock.deltaTime(), 0.05 * c.expectedScale);
    EXPECT_DOUBLE_EQ(clock.time(), 0.05 + 0.05 * c.expectedScale);
    EXPECT_DOUBLE_EQ(clock.realTime(), 0.1);
  }
}

// Frame patterns a player's device produces: steady refresh rates, a
// jittery one, ten frames a second, stalls longer than the step cap and a
// slowed-down game. Whatever the pattern, the physics steps the clock hands
// out add up to the game time it counts (less the remainder under one step),
// and the remainder's share of a step is what the renderer blends by.
TEST(ClockTest, FixedStepsAlwaysAddUpToTheGameTime) {
  struct Case {
    const char* name;
    std::vector<double> frames;  // real seconds, repeated in turn
    double scale;
    int maxStepsSeen;            // the most steps any frame may get
    double gameShare;            // game seconds per real second
  };
  const Case cases[] = {
      {"60 Hz", {1.0 / 60.0}, 1.0, 1, 1.0},
      {"90 Hz", {1.0 / 90.0}, 1.0, 1, 1.0},
      {"144 Hz", {1.0 / 144.0}, 1.0, 1, 1.0},
      {"jittered", {0.004, 0.021, 0.013, 0.009, 0.030}, 1.0, 2, 1.0},
      {"10 fps", {0.1}, 1.0, 6, 1.0},
      {"stalls of half a second", {0.5}, 1.0, 6, 0.2},
      {"slow motion at 10 fps", {0.1}, 0.5, 3, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clock clock;
    clock.setTimeScale(c.scale);
    long steps = 0;
    int most = 0;
    double real = 0.0;
    for (int i = 0; i < 600; ++i) {
      double dt = c.frames[i % c.frames.size()];
      clock.advance(dt);
      real += dt;
      steps += clock.fixedSteps();
      most = std::max(most, clock.fixedSteps());
      ASSERT_GE(clock.stepFraction(), 0.0);
      ASSERT_LT(clock.stepFraction(), 1.0);
      ASSERT_NEAR(clock.time(), (static_cast<double>(steps) + clock.stepFraction()) * Clock::kFixedStep, 1e-7);
    }
    EXPECT_EQ(most, c.maxStepsSeen);
    EXPECT_NEAR(clock.time(), real * c.gameShare, Clock::kFixedStep);
    EXPECT_DOUBLE_EQ(clock.realTime(), real);
  }
}

TEST(ClockTest, AFrozenGameStepsNothingAndKeepsItsRemainder) {
  Clock clock;
  clock.advance(0.025);  // one step and half a step over
  EXPECT_EQ(clock.fixedSteps(), 1);
  EXPECT_NEAR(clock.stepFraction(), 0.5, 1e-9);
  clock.setTimeScale(0.0);
  clock.advance(0.2);
  EXPECT_EQ(clock.fixedSteps(), 0);
  EXPECT_EQ(clock.deltaTime(), 0.0);
  EXPECT_NEAR(clock.stepFraction(), 0.5, 1e-9);
  clock.setTimeScale(1.0);
  clock.advance(0.01);  // the half step left plus this one
  EXPECT_EQ(clock.fixedSteps(), 1);
}

}  // namespace
}  // namespace snow::test
