// Animated props (the goBack cycle, the rising pole) and breaking chains.
#include <gtest/gtest.h>

#include <string>

#include "missions/AnimationSet.h"
#include "MissionScene.h"
#include "platform/Animator.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

const char* kProps = R"({"objects": [
  {"name": "Pole", "tag": "pole", "components": [{"type": "Animator"}, {"type": "AnimationSet", "animator": "/Pole"}]},
  {"name": "Gate", "components": [{"type": "Animator"}, {"type": "AnimationSet", "animator": "/Gate", "time": 2}]},
  {"name": "Truck", "tag": "Player"},
  {"name": "Van", "tag": "Enemy"}
]})";

TEST(ScriptedPropsTest, GoBackIsOffThenOnThenOffForEachPeriod) {
  TestWorld w;
  w.loadJson("Props", kProps);
  auto& pole = w.get<Animator>("/Pole");
  struct Sample {
    double at;  // seconds since the prop started
    bool goBack;
  };
  const Sample samples[] = {{3.9, false}, {4.1, true}, {7.9, true}, {8.1, false}, {11.9, false}, {12.1, true}};
  w.step();  // the prop starts on the first frame
  double now = 0.0;
  for (const Sample& s : samples) {
    w.run(s.at - now);
    now = s.at;
    EXPECT_EQ(pole.getBool("goBack"), s.goBack) << "at " << s.at;
  }
}

TEST(ScriptedPropsTest, AChangedPeriodTakesEffectAtTheNextHalf) {
  TestWorld w;
  w.loadJson("Props", kProps);
  auto& gate = w.get<Animator>("/Gate");
  w.step();
  w.run(2.1);
  EXPECT_TRUE(gate.getBool("goBack"));  // on at 2 s, off due at 4 s
  w.get<AnimationSet>("/Gate").time = 0.5f;
  w.run(1.8);  // 3.9 s
  EXPECT_TRUE(gate.getBool("goBack"));
  w.run(0.2);  // 4.1 s: off, and now on again at 4.5 s
  EXPECT_FALSE(gate.getBool("goBack"));
  w.run(0.5);
  EXPECT_TRUE(gate.getBool("goBack"));
}

TEST(ScriptedPropsTest, OnlyAPoleRisesAndOnlyForThePlayer) {
  struct Case {
    const char* prop;
    const char* other;
    bool rises;
  };
  const Case cases[] = {{"/Pole", "/Truck", true}, {"/Pole", "/Van", false}, {"/Gate", "/Truck", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prop) + " entered by " + c.other);
    TestWorld w;
    w.loadJson("Props", kProps);
    w.step();
    w.run(4.5);  // goBack is on: the two bools are independent
    w.engine().raiseTriggerEnter(w.at(c.prop), w.at(c.other));
    std::string name = w.at(c.other).name();
    EXPECT_TRUE(w.log().contains("info: Obstacles:OnTriggerEnter: other is: " + name));
    EXPECT_EQ(w.get<Animator>(c.prop).getBool("goUp"), c.rises);
    w.run(4.0);  // the cycle goes on, goUp stays
    EXPECT_EQ(w.get<Animator>(c.prop).getBool("goUp"), c.rises);
  }
}

TEST(ScriptedPropsTest, ABrokenChainFailsTheLevelOnceThroughTheSharedFlag) {
  TestWorld w;
  GameConstants::activeLevel = 9;
  w.loadJson("GamePlay", missionScene(R"(, {"name": "Chain", "components": [{"type": "ChainBreak"}]})"));
  w.step();
  w.engine().raiseJointBreak(w.at("/Chain"), 1500.0f);
  EXPECT_TRUE(GameConstants::isLevelFail);
  EXPECT_TRUE(w.log().contains("info: chain broke: 1500"));
  EXPECT_FALSE(w.at("/UI/Fail").activeInHierarchy());  // the manager sees it at its next step
  w.step();
  EXPECT_TRUE(w.at("/UI/Fail").activeInHierarchy());

  // Another joint goes: logged, but the level has already ended.
  w.at("/UI/Fail").setActive(false);
  w.engine().raiseJointBreak(w.at("/Chain"), 12.5f);
  EXPECT_TRUE(w.log().contains("info: chain broke: 12.5"));
  w.step(3);
  EXPECT_FALSE(w.at("/UI/Fail").activeInHierarchy());
}

}  // namespace
}  // namespace snow::test
