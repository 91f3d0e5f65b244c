/*
 * Scans the content folder for scene files rather than keeping a list, so a newly added JSON scene
 * gets its ten-second run with no edit here, while the two scenes named below must be present.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/AdPlatform.h"
#include "ads/TestAdPlatform.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

std::vector<std::string> shippedScenes() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::string(SNOWFIRE_TEST_CONTENT_DIR) + "/scenes"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Directory iteration has no fixed order; sorting keeps the runs and their messages in one
  // order.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ShippedScenesTest, TheFirstScenesAreShipped) {
  auto names = shippedScenes();
  for (const char* needed : {"MainMenu", "GamePlay"})
    EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
}

// Every shipped scene loads with every game type registered and runs ten
// seconds without an error line.
TEST(ShippedScenesTest, EverySceneLoadsAndRunsWithoutErrors) {
  for (const std::string& name : shippedScenes()) {
    SCOPED_TRACE(name);
    TestAdPlatform ads;
    AdPlatform::install(&ads);
    {
      // The block ends the world before install(nullptr), so its teardown still finds the ads
      // installed.
      TestWorld w;
      ASSERT_NO_THROW(w.loadShipped(name));
      w.run(10.0);
      for (const auto& line : w.log().lines()) EXPECT_NE(line.rfind("error: ", 0), 0u) << line;
    }
    AdPlatform::install(nullptr);
  }
}

}  // namespace
}  // namespace snow::test
