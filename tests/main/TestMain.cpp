// main() of every test program. Under CI (CI=true) and in scripts/test.sh
// (SNOWFIRE_NO_SKIP=1) a skipped test counts as failed: a green run there
// means every test ran. Elsewhere a test may still skip when what it needs
// is absent (no display, no private mount namespace), saying why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

bool skipsForbidden() {
  const char* ci = std::getenv("CI");
  const char* noSkip = std::getenv("SNOWFIRE_NO_SKIP");
  return (ci && std::strcmp(ci, "true") == 0) || (noSkip && std::strcmp(noSkip, "1") == 0);
}

// Turns a skip into a failure as the test ends, before the result printer
// sees it (end events reach the listeners last to first), so ctest reads a
// failure and not a skip.
class SkipIsFailure : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& test) override {
    if (test.result()->Skipped())
      ADD_FAILURE() << "the test skipped (why is above), and skips fail where CI=true or SNOWFIRE_NO_SKIP=1";
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (skipsForbidden()) ::testing::UnitTest::GetInstance()->listeners().Append(new SkipIsFailure);
  return RUN_ALL_TESTS();
}
