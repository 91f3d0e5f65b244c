// Delayed calls due at the same time run in the order they were scheduled,
// whatever the objects' order in the scene: a behaviour that schedules
// "open" then "announce" for the same moment relies on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scheduler.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

const char* kFourRecorders = R"({
  "objects": [
    {"name": "P", "components": [{"type": "Recorder"}]},
    {"name": "Q", "components": [{"type": "Recorder"}]},
    {"name": "R", "components": [{"type": "Recorder"}]},
    {"name": "S", "components": [{"type": "Recorder"}]}
  ]
})";

TEST(DelayedCallOrderTest, CallsDueTogetherRunInSchedulingOrderAfterEarlierOnes) {
  journal().clear();
  TestWorld w{registerRecorder};
  w.loadJson("S", kFourRecorders);
  w.step();
  for (const char* path : {"/P", "/Q", "/R", "/S"}) w.get<Recorder>(path).logFrames = false;
  journal().clear();
  // Scheduled out of scene order, all due at the same instant (0.25 s is
  // exact in binary), then one due earlier scheduled last.
  for (const char* path : {"/R", "/P", "/S", "/Q"}) w.get<Recorder>(path).invoke("ping", 0.25f);
  w.get<Recorder>("/Q").invoke("ping", 0.125f);
  w.run(1.0);
  EXPECT_EQ(journal(), (std::vector<std::string>{"ping:Q", "ping:R", "ping:P", "ping:S", "ping:Q"}));
}

TEST(DelayedCallOrderTest, TheSchedulerHandsOutTiesInSchedulingOrder) {
  // Enough ties that a heap walks several levels: each due time gets five
  // calls, scheduled with the due times interleaved.
  Scheduler s;
  const double dues[] = {2.0, 1.0, 3.0};
  for (int slot = 0; slot < 15; ++slot) s.schedule(dues[slot % 3], slot, 0, nullptr);
  std::vector<int> order;
  for (; !s.empty(); s.pop()) order.push_back(s.top().slot);
  EXPECT_EQ(order, (std::vector<int>{1, 4, 7, 10, 13, 0, 3, 6, 9, 12, 2, 5, 8, 11, 14}));
}

}  // namespace
}  // namespace snow::test
