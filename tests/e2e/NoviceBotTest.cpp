// A first-timer's pace through every level: the game binary, headless, with
// the novice bot (--autoplay-style novice) on one level each run. It reads
// each objective 4 s, reacts 0.3 s late, keeps under 70 % of the truck's top
// speed on the line toward the arrows and plans no way round road blocks,
// so a block on the line a player drives, or a time limit that only the
// quick bot meets, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace snow::test {
namespace {

class NoviceBotTest : public ::testing::TestWithParam<int> {};

TEST_P(NoviceBotTest, WinsTheLevel) {
  const std::string level = std::to_string(GetParam());
  TempDir scratch, data;
  ProgramResult r = runProgramAndWait(SNOWFIRE_BINARY,
                                      {"--headless", "--level", level, "--autoplay", "--autoplay-style", "novice",
                                       "--seconds", "400", "--data-dir", data.path()},
                                      scratch);
  EXPECT_TRUE(r.has("info: autoplay: plays as a novice"));
  const std::string done = "info: autoplay: level " + level + " complete in ";
  auto line = std::find_if(r.lines.begin(), r.lines.end(), [&](const std::string& l) { return l.rfind(done, 0) == 0; });
  EXPECT_EQ(r.status, 0);
  ASSERT_NE(line, r.lines.end()) << "the novice did not win level " << level;
  EXPECT_TRUE(r.errors().empty()) << r.errors().front();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, NoviceBotTest, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace snow::test
