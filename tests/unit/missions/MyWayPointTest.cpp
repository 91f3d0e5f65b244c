// Waypoint movers: forwards once, backwards forever, or to random targets.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "missions/MyWayPoint.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// Four corners of a 6 x 6 square; the walker starts on the last one.
std::string walkScene(const std::string& walkerFields, const char* position = "[0, 0, 0]",
                      const char* speed = "12") {
  return R"({"objects": [
    {"name": "Path", "children": [
      {"name": "P0", "position": [0, 0, 6]}, {"name": "P1", "position": [6, 0, 6]},
      {"name": "P2", "position": [6, 0, 0]}, {"name": "P3", "position": [0, 0, 0]}]},
    {"name": "Walker", "position": )" + std::string(position) + R"(, "components": [{"type": "MyWayPoint", "path": "/Path", "waypoints": ["/Path/P0", "/Path/P1", "/Path/P2"],
       "minDistance": 0.3, "speed": )" + speed + walkerFields + R"(}]}]})";
}

// The targets in the order the walker takes them, over `frames` frames.
std::vector<int> targets(TestWorld& w, int frames) {
  auto& walker = w.get<MyWayPoint>("/Walker");
  std::vector<int> seen;
  for (int i = 0; i < frames; ++i) {
    w.step();
    if (seen.empty() || seen.back() != walker.num) seen.push_back(walker.num);
  }
  return seen;
}

TEST(MyWayPointTest, ForwardVisitsEachWaypointOnceAndStopsBackAtTheFirstIndex) {
  TestWorld w;
  w.loadJson("Walk", walkScene(""));
  EXPECT_EQ(targets(w, 300), (std::vector<int>{0, 1, 2, 3, 0}));
  auto& walker = w.get<MyWayPoint>("/Walker");
  EXPECT_FALSE(walker.go);
  EXPECT_LT(glm::distance(w.at("/Walker").position(), Vec3(0, 0, 0)), 0.3f);
  // Going again sends it straight back to the first waypoint.
  walker.go = true;
  for (int i = 0; i < 100 && walker.num == 0; ++i) w.step();
  EXPECT_EQ(walker.num, 1);
  EXPECT_LT(glm::distance(w.at("/Walker").position(), Vec3(0, 0, 6)), 0.3f);
}

TEST(MyWayPointTest, ReverseLoopsBackwardsForever) {
  TestWorld w;
  w.loadJson("Walk", walkScene(R"(, "reverse": true)", "[0, 0, -3]"));
  std::vector<int> seen = targets(w, 400);
  ASSERT_GE(seen.size(), 9u);
  const int cycle[] = {3, 2, 1, 0};
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cycle[i % 4]) << "visit " << i;
  EXPECT_TRUE(w.get<MyWayPoint>("/Walker").go);
}

TEST(MyWayPointTest, RandomDrawsOnlyWithinTheLengthOfWaypoints) {
  TestWorld w;
  w.loadJson("Walk", walkScene(R"(, "rand": true)"));
  auto& walker = w.get<MyWayPoint>("/Walker");
  std::set<int> drawn;
  for (int i = 0; i < 1200; ++i) {
    w.step();
    drawn.insert(walker.num);
  }
  // Three waypoints listed, four children: the fourth is never drawn.
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
}

TEST(MyWayPointTest, StandsStillWithNoSpeedOrWhenStopped) {
  struct Case {
    const char* fields;
    const char* speed;
  };
  for (const Case& c : {Case{"", "0"}, Case{R"(, "go": false)", "12"}}) {
    SCOPED_TRACE(c.speed);
    TestWorld w;
    w.loadJson("Walk", walkScene(c.fields, "[0, 0, 0]", c.speed));
    w.run(2.0);
    EXPECT_EQ(w.at("/Walker").position(), Vec3(0, 0, 0));
    EXPECT_EQ(w.get<MyWayPoint>("/Walker").num, 0);
  }
}

// One frame from a standing start near the first waypoint (0, 0, 6): the
// stop test comes before the arrival test, arrival is "within or exactly
// at" minDistance, and the arrival frame itself does not move the walker.
TEST(MyWayPointTest, OneFrameStopsOrArrivesOrMoves) {
  struct Case {
    const char* name;
    const char* position;
    float minDistance;
    bool go;
    int num;         // the target after the frame
    bool goAfter;    // go after the frame
    Vec3 position1;  // where the walker stands after the frame
  };
  const Case cases[] = {
      {"arrives and does not move", "[0, 0, 5.8]", 0.3f, true, 1, true, {0, 0, 5.8f}},
      {"exactly at minDistance arrives", "[0, 0, 5.5]", 0.5f, true, 1, true, {0, 0, 5.5f}},
      {"just outside minDistance moves", "[0, 0, 5.5]", 0.25f, true, 0, true, {0, 0, 5.7f}},
      {"stopped within reach does not arrive", "[0, 0, 5.8]", 0.3f, false, 0, false, {0, 0, 5.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    w.loadJson("Walk", walkScene("", c.position));
    auto& walker = w.get<MyWayPoint>("/Walker");
    walker.minDistance = c.minDistance;
    walker.go = c.go;
    w.step();
    EXPECT_EQ(walker.num, c.num);
    EXPECT_EQ(walker.go, c.goAfter);
    EXPECT_LT(glm::distance(w.at("/Walker").position(), c.position1), 1e-4f);
  }
  // The frame after an arrival travels toward the new target (6, 0, 6).
  TestWorld w;
  w.loadJson("Walk", walkScene("", "[0, 0, 5.8]"));
  w.step(2);
  Vec3 from(0, 0, 5.8f);
  Vec3 expected = from + glm::normalize(Vec3(6, 0, 6) - from) * 0.2f;  // 12 units/s for 1/60 s
  EXPECT_LT(glm::distance(w.at("/Walker").position(), expected), 1e-4f);
}

TEST(MyWayPointTest, TravelsAtItsSpeedFacingItsTarget) {
  TestWorld w;
  w.loadJson("Walk", walkScene(""));
  w.step(15);  // 15 frames of travel: 3 units at 12 per second
  SceneObject& walker = w.at("/Walker");
  EXPECT_NEAR(walker.position().z, 3.0f, 1e-3f);
  EXPECT_NEAR(walker.position().x, 0.0f, 1e-4f);
  EXPECT_LT(glm::distance(walker.forward(), Vec3(0, 0, 1)), 1e-4f);
}

}  // namespace
}  // namespace snow::test
