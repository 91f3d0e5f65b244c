#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
    clock.advance(0.5);
    clock.setTimeScale(c.scale);
    EXPECT_EQ(clock.timeScale(), c.expectedScale);
    clock.advance(0.5);
    EXPECT_DOUBLE_EQ(clock.deltaTime(), 0.5 * c.expectedScale);
    EXPECT_DOUBLE_EQ(clock.time(), 0.5 + 0.5 * c.expectedScale);
    EXPECT_DOUBLE_EQ(clock.realTime(), 1.0);
  }
}

}  // namespace
}  // namespace snow::test
