// Traffic cars: stop while the player or another car is in front, drive on
// 6 s after any exit; every exit runs its own countdown.
#include <gtest/gtest.h>

#include "missions/Traffic.h"
#include "platform/ConstantMotion.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

const char* kRoad = R"({"objects": [
  {"name": "Car", "tag": "Enemy", "components": [
     {"type": "ConstantMotion", "velocity": [0, 0, 6]}, {"type": "Traffic"}],
   "children": [{"name": "Wheel", "components": [{"type": "ConstantMotion", "angularVelocity": [360, 0, 0]}]},
                {"name": "Spare", "active": false, "components": [{"type": "ConstantMotion"}]}]},
  {"name": "Truck", "tag": "Player"},
  {"name": "OtherCar", "tag": "Enemy"},
  {"name": "Dog"},
  {"name": "Parked", "components": [{"type": "ConstantMotion", "velocity": [0, 0, 6]}, {"type": "Traffic"}]}
]})";

struct Road {
  TestWorld w;
  Road() {
    w.loadJson("Road", kRoad);
    w.step();
  }
  bool moving() {
    float z = w.at("/Car").position().z;
    w.step();
    return w.at("/Car").position().z > z;
  }
  void enter(const char* other) { w.engine().raiseTriggerEnter(w.at("/Car"), w.at(other)); }
  void exit(const char* other) { w.engine().raiseTriggerExit(w.at("/Car"), w.at(other)); }
};

TEST(TrafficTest, StopsForThePlayerAndDrivesOnSixSecondsAfterItLeaves) {
  Road r;
  EXPECT_TRUE(r.moving());
  r.enter("/Truck");
  EXPECT_TRUE(r.w.log().contains("info: Traffic Other: Player"));
  EXPECT_FALSE(r.moving());
  EXPECT_FALSE(r.w.get<ConstantMotion>("/Car/Wheel").enabled());
  EXPECT_TRUE(r.w.get<ConstantMotion>("/Car/Spare").enabled());  // inactive children are left alone
  r.exit("/Truck");
  r.w.run(5.9);
  EXPECT_FALSE(r.moving());
  r.w.run(0.1);
  EXPECT_TRUE(r.moving());
  EXPECT_TRUE(r.w.get<ConstantMotion>("/Car/Wheel").enabled());
}

// Exits at 0 s and 2 s; another car stops it again at 6.5 s, and the second
// countdown still starts it at 8 s.
TEST(TrafficTest, OverlappingCountdownsEachRestartTheCar) {
  Road r;
  r.enter("/Truck");
  r.exit("/Truck");
  r.w.run(2.0);
  r.exit("/Dog");
  r.w.run(4.1);
  EXPECT_TRUE(r.moving());
  r.w.run(0.4);
  r.enter("/OtherCar");
  EXPECT_TRUE(r.w.log().contains("info: Traffic Other: Enemy"));
  EXPECT_FALSE(r.moving());
  r.w.run(1.35);  // 7.9 s: the stop holds until the second countdown runs out
  EXPECT_FALSE(r.moving());
  r.w.run(0.15);
  EXPECT_TRUE(r.moving());
  EXPECT_EQ(r.w.get<Traffic>("/Car").otherObj, &r.w.at("/OtherCar"));
}

// The remembered car is removed from the scene while a countdown runs: the
// countdown finds nothing remembered and leaves the car as it is, instead
// of reading the removed car's tag.
TEST(TrafficTest, ACountdownAfterTheRememberedCarIsGoneDoesNothing) {
  Road r;
  r.enter("/OtherCar");
  r.exit("/OtherCar");
  r.w.engine().destroy(r.w.at("/OtherCar"));
  r.w.step();  // freed at the end of the frame
  EXPECT_FALSE(r.w.get<Traffic>("/Car").otherObj);
  r.w.run(6.5);
  EXPECT_FALSE(r.moving());
  EXPECT_FALSE(r.w.get<ConstantMotion>("/Car").enabled());
}

TEST(TrafficTest, OthersDoNotStopItAndAFreshCarIgnoresExits) {
  Road r;
  r.enter("/Dog");
  EXPECT_TRUE(r.w.log().contains("info: Traffic Other: Untagged"));
  EXPECT_TRUE(r.moving());
  EXPECT_EQ(r.w.get<Traffic>("/Car").otherObj, nullptr);

  // A car not tagged Enemy never stops; nothing remembered, nothing resumed.
  r.w.engine().raiseTriggerEnter(r.w.at("/Parked"), r.w.at("/Truck"));
  EXPECT_TRUE(r.w.get<ConstantMotion>("/Parked").enabled());
  r.w.get<ConstantMotion>("/Car").setEnabled(false);
  r.exit("/Dog");
  r.w.run(6.5);
  EXPECT_FALSE(r.w.get<ConstantMotion>("/Car").enabled());
}

}  // namespace
}  // namespace snow::test
