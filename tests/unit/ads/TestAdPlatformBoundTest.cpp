#include <gtest/gtest.h>

#include "ads/TestAdPlatform.h"

namespace snow::test {
namespace {

// A long run asks for the rewarded video's availability every frame: the
// request list keeps the newest requests, in order, and never grows past
// its bound.
TEST(TestAdPlatformBoundTest, TheRequestListKeepsTheNewestAndStaysBounded) {
  TestAdPlatform ads;
  size_t most = 0;
  for (int i = 0; i < 200000; ++i) {
    ads.showBanner(i);
    most = std::max(most, ads.requests().size());
  }
  EXPECT_LE(most, TestAdPlatform::kMaxRequests);
  ASSERT_GE(ads.requests().size(), TestAdPlatform::kMaxRequests / 2);
  // The newest come last, in the order they were made.
  const auto& r = ads.requests();
  for (size_t k = 0; k < r.size(); ++k)
    EXPECT_EQ(r[k], "show banner placement " + std::to_string(200000 - r.size() + k)) << k;
  // Under the bound nothing is dropped.
  TestAdPlatform fresh;
  for (int i = 0; i < 100; ++i) fresh.hideBanner();
  EXPECT_EQ(fresh.requests().size(), 100u);
}

}  // namespace
}  // namespace snow::test
