// A water jet's reports per physics step are bounded whatever its rate: a
// rate set in code past the scene range (where `pending -= 1` is lost to
// rounding) still lets the step end.
#include <gtest/gtest.h>

#include "physics/PhysicsBullet.h"
#include "physics/WaterJet.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

struct Hits : Behaviour {
  static void describe(TypeBuilder<Hits>&) {}
  void onParticleCollision(SceneObject&) override { ++count; }
  long count = 0;
};

void registerHits(TypeRegistry& t) { t.add<Hits>("Hits"); }

TEST(WaterJetBoundTest, AHugeRateSetInCodeReportsAtMostTheStepBound) {
  for (float rate : {1e20f, 3.4e38f, 2147483647.0f, 1e6f}) {
    SCOPED_TRACE(rate);
    TestWorld w{registerHits};
    PhysicsBullet physics{w.engine()};
    w.loadJson("P", R"({"objects": [
      {"name": "Fire", "position": [0, 0, 5], "components": [{"type": "Collider", "size": [2, 2, 2]}, {"type": "Hits"}]},
      {"name": "Jet", "components": [{"type": "WaterJet", "rate": 30, "range": 10}]}
    ]})");
    physics.attach();
    w.get<WaterJet>("/Jet").rate = rate;
    w.step(30);
    long hits = w.get<Hits>("/Fire").count;
    EXPECT_GT(hits, 0);
    // At most the bound in each fixed step the frames ran.
    EXPECT_LE(hits, 31L * WaterJet::kMaxReportsPerStep);
    EXPECT_LE(w.get<WaterJet>("/Jet").pending, static_cast<double>(WaterJet::kMaxReportsPerStep));
  }
}

}  // namespace
}  // namespace snow::test
