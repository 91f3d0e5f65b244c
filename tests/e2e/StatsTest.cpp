// --stats on a headless run: one line on stdout at the end, in the format
// users and scripts read, counting the run's frames and drawing nothing.
#include <gtest/gtest.h>

#include <regex>

#include "support/ProgramRun.h"

namespace snow::test {
namespace {

const std::regex kStatsLine(
    R"(stats: frames (\d+), frame ms median ([0-9.]+) p95 ([0-9.]+) p99 ([0-9.]+), draw calls (\d+), triangles (\d+), peak rss ([0-9.]+) MB)");

TEST(StatsTest, AHeadlessRunPrintsOneStatsLineWithItsFramesAndNoDraws) {
  TempDir scratch, data;
  ProgramResult r = runProgramKeepingOutput(SNOWFIRE_BINARY,
                               {"--headless", "--stats", "--scene", "GamePlay", "--frames", "90", "--data-dir",
                                data.path()},
                               scratch);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.out.size(), 1u);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(r.out[0], m, kStatsLine)) << r.out[0];
  EXPECT_EQ(std::stoi(m[1]), 90);
  double median = std::stod(m[2]), p95 = std::stod(m[3]), p99 = std::stod(m[4]);
  EXPECT_GT(p99, 0.0);
  EXPECT_LE(median, p95);
  EXPECT_LE(p95, p99);
  EXPECT_EQ(m[5], "0");
  EXPECT_EQ(m[6], "0");
  EXPECT_GT(std::stod(m[7]), 1.0);
  for (const std::string& line : r.lines) EXPECT_EQ(line.find("stats:"), std::string::npos) << line;
}

TEST(StatsTest, WithoutTheOptionNothingIsPrintedOnStdout) {
  TempDir scratch, data;
  ProgramResult r = runProgramKeepingOutput(SNOWFIRE_BINARY, {"--headless", "--frames", "10", "--data-dir", data.path()}, scratch);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.empty());
}

}  // namespace
}  // namespace snow::test
