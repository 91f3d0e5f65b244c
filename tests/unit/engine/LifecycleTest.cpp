/*
 * Loads tiny scenes, steps them frame by frame and compares the hook lines that recorder
 * components write to a shared journal with the order expected. Loading a scene runs the create
 * and enable hooks at once, while starts, updates and delayed calls wait for a step. The journal
 * does not belong to a world, so the tests clear it just before the action they check. Later tests
 * use the same scenes for delayed calls, replacing one scene with another, and lookup by tag.
 */
#include <gtest/gtest.h>

#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// The order of the objects here sets the order of the journal lines, and a recorder without a
// label signs with its object's name. Hidden has an active parent but is itself inactive, so it
// stays silent until a test switches it on.
const char* kTwoObjects = R"({
  "objects": [
    {"name": "A", "components": [{"type": "Recorder"}]},
    {"name": "B", "components": [{"type": "Recorder"}],
     "children": [{"name": "Hidden", "active": false, "components": [{"type": "Recorder"}]}]}
  ]
})";

class LifecycleTest : public ::testing::Test {
 protected:
  // Lines left by an earlier test in the same process would otherwise break the exact comparisons
  // below.
  void SetUp() override { journal().clear(); }
  TestWorld w{registerRecorder};
};

TEST_F(LifecycleTest, CreatedHooksRunBeforeAnyStartAndStartBeforeFirstUpdate) {
  w.loadJson("S", kTwoObjects);
  // A load finishes the create hooks of both objects before the first enable hook, so an enable
  // hook can count on its neighbours having been created.
  EXPECT_EQ(journal(), (std::vector<std::string>{"create:A", "create:B", "enable:A", "enable:B"}));
  journal().clear();
  w.step();
  // Each phase passes over both objects before the next one begins: all starts, then all updates,
  // then all late updates.
  EXPECT_EQ(journal(), (std::vector<std::string>{"start:A", "start:B", "update:A", "update:B", "late:A", "late:B"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNoHooksUntilActivatedThenCreateAndStartInOrder) {
  w.loadJson("S", kTwoObjects);
  w.step();
  journal().clear();
  w.at("/B/Hidden").setActive(true);
  // Activation runs these hooks inside setActive, before any frame is stepped.
  EXPECT_EQ(journal(), (std::vector<std::string>{"create:Hidden", "enable:Hidden"}));
  journal().clear();
  w.step();
  // Guards the two index reads below. A and B still log their frames, so only the head of the
  // journal is checked.
  ASSERT_GE(journal().size(), 2u);
  EXPECT_EQ(journal()[0], "start:Hidden");
  EXPECT_EQ(journal()[1], "update:A");
}

TEST_F(LifecycleTest, ObjectActivatedDuringUpdateStartsBeforeItsFirstUpdateOrLateUpdate) {
  w.loadJson("S", kTwoObjects);
  w.step();
  // Silences A and B but not Hidden, so the exact list below holds Hidden's lines alone.
  w.get<Recorder>("/A").logFrames = false;
  w.get<Recorder>("/B").logFrames = false;
  journal().clear();
  // Activated between two frames' updates: no late update before its start.
  w.at("/B/Hidden").setActive(true);
  w.step();
  std::vector<std::string> expected{"create:Hidden", "enable:Hidden", "start:Hidden", "update:Hidden", "late:Hidden"};
  EXPECT_EQ(journal(), expected);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingDoesNotStartAgain) {
  w.loadJson("S", kTwoObjects);
  w.at("/B/Hidden").setActive(true);
  w.step();
  journal().clear();
  w.at("/B").setActive(false);
  // The parent is disabled before its child, and both hooks have run by the time setActive
  // returns.
  EXPECT_EQ(journal(), (std::vector<std::string>{"disable:B", "disable:Hidden"}));
  journal().clear();
  w.at("/B").setActive(true);
  // Starts run in a step, so without this frame a wrongly repeated start would go unnoticed.
  w.step();
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "start:B"), 0);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "enable:B"), 1);
}

TEST_F(LifecycleTest, DelayedCallsRunBetweenFramesAfterTheirDelayOnScaledTime) {
  w.loadJson("S", kTwoObjects);
  w.step();
  auto& a = w.get<Recorder>("/A");
  a.logFrames = false;
  w.get<Recorder>("/B").logFrames = false;
  journal().clear();
  a.invoke("ping", 0.5f);
  // At 1/60 s a frame, 0.5 s is 30 frames and 0.49 s is 29.4, so the call is still pending here.
  // The two steps that follow pass the mark with a frame to spare, and the single line expected
  // also shows that the call does not repeat.
  w.run(0.49);
  EXPECT_TRUE(journal().empty());
  w.step(2);
  EXPECT_EQ(journal(), (std::vector<std::string>{"ping:A"}));
}

// The delays the game's chains use, counted in 1/60 s frames: a call fires
// on the very frame its time comes, although neither the float delays nor
// the summed frame times are exact.
TEST_F(LifecycleTest, DelayedCallsFireOnTheFrameTheirTimeComesNotOneLater) {
  struct Case {
    float delay;
    int frames;
  };
  // The frame count is the delay times 60, for example 4.2 * 60 = 252. The float 0.1f lies
  // slightly above 0.1, so six frames of 1/60 s summed in double stay just below it, and a plain
  // comparison would fire on frame 7 instead of 6.
  const Case cases[] = {{0.1f, 6}, {0.5f, 30}, {0.6f, 36}, {1.3f, 78},
                        {2.0f, 120}, {3.0f, 180}, {4.2f, 252}, {9.0f, 540}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    TestWorld tw{registerRecorder};
    tw.loadJson("S", R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
    tw.get<Recorder>("/A").logFrames = false;
    tw.step(7);  // some frames in, as in a level
    journal().clear();
    tw.get<Recorder>("/A").invoke("ping", c.delay);
    // Silence after all but one of the frames and a ping on the last one pin the exact frame, so
    // firing early fails as well as firing late.
    tw.step(c.frames - 1);
    EXPECT_TRUE(journal().empty());
    tw.step();
    EXPECT_EQ(journal(), std::vector<std::string>{"ping:A"});
  }
}

TEST_F(LifecycleTest, DelayedCallsAreHeldWhileTheTimeScaleIsZero) {
  w.loadJson("S", kTwoObjects);
  w.step();
  auto& a = w.get<Recorder>("/A");
  a.logFrames = false;
  w.get<Recorder>("/B").logFrames = false;
  journal().clear();
  a.invoke("ping", 1.0f);
  w.run(0.5);
  w.engine().clock().setTimeScale(0.0);
  // Half of the 1 s delay has passed by now. If these 5 frozen seconds counted, the call would
  // fire here; as they do not, the remaining 0.51 s bring the scaled total to 1.01 s.
  w.run(5.0);
  EXPECT_TRUE(journal().empty());
  w.engine().clock().setTimeScale(1.0);
  w.run(0.51);
  EXPECT_EQ(journal(), (std::vector<std::string>{"ping:A"}));
}

TEST_F(LifecycleTest, DelayedCallsStillRunWhileTheObjectIsInactive) {
  w.loadJson("S", kTwoObjects);
  w.step();
  auto& a = w.get<Recorder>("/A");
  // The object goes inactive at 0.1 s, so the ping due at 0.2 s finds it switched off and must run
  // all the same.
  a.invoke("deactivateSelf", 0.1f);
  a.invoke("ping", 0.2f);
  journal().clear();
  w.run(0.5);
  EXPECT_FALSE(w.at("/A").activeSelf());
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "ping:A"), 1);
}

TEST_F(LifecycleTest, DelayedCallsAreGoneWhenTheBehaviourIsDestroyedOrTheSceneReplaced) {
  w.loadJson("S", kTwoObjects);
  w.step();
  w.get<Recorder>("/A").invoke("ping", 0.2f);
  w.get<Recorder>("/B").invoke("ping", 0.2f);
  // One frame is far shorter than the 0.2 s delay, so both calls are still pending when A is
  // destroyed and when the load replaces B.
  w.engine().destroy(w.at("/A"));
  w.step();
  // The new scene has a B with a Recorder too. A call that found its target again by path would
  // write ping:other, which the prefix check below catches.
  w.loadJson("T", R"({"objects": [{"name": "B", "components": [{"type": "Recorder", "label": "other"}]}]})");
  journal().clear();
  w.run(1.0);
  for (const auto& line : journal()) EXPECT_NE(line.rfind("ping", 0), 0u) << line;
}

TEST_F(LifecycleTest, UnknownOperationNameIsAnErrorLineNotASilentNoOp) {
  w.loadJson("S", kTwoObjects);
  // The name is looked up when the call is scheduled: the error is in the log without a single
  // step.
  w.get<Recorder>("/A").invoke("pnig", 0.1f);
  EXPECT_TRUE(w.log().contains("error: delayed call: type Recorder has no operation pnig"));
}

TEST_F(LifecycleTest, ZeroDelayCallScheduledFromADelayedCallWaitsForTheNextFrame) {
  // Each tick schedules the next with no delay. If a frame also ran the calls added while it was
  // running them, the first step would never end; instead each step gives one tick, so three steps
  // give 3.
  struct Chain : Behaviour {
    static void describe(TypeBuilder<Chain>& t) { t.op("tick", &Chain::tick); }
    void tick() {
      ++ticks;
      invoke("tick", 0.0f);
    }
    int ticks = 0;
  };
  TestWorld cw([](TypeRegistry& t) { t.add<Chain>("Chain"); });
  cw.loadJson("S", R"({"objects": [{"name": "C", "components": [{"type": "Chain"}]}]})");
  auto& c = cw.get<Chain>("/C");
  c.invoke("tick", 0.0f);
  cw.step(3);
  EXPECT_EQ(c.ticks, 3);
}

TEST_F(LifecycleTest, SceneLoadReplacesTheSceneButKeepsObjectsMarkedToSurvive) {
  w.loadJson("S", kTwoObjects);
  // The mark must be set before the load that would otherwise free A along with the rest of the
  // scene.
  w.engine().keepOnLoad(w.at("/A"));
  w.step();
  w.loadJson("T", R"({"objects": [{"name": "C"}]})");
  EXPECT_EQ(w.engine().activeSceneName(), "T");
  EXPECT_NE(w.engine().findByPath("/A"), nullptr);
  EXPECT_EQ(w.engine().findByPath("/B"), nullptr);
  EXPECT_NE(w.engine().findByPath("/C"), nullptr);
}

TEST_F(LifecycleTest, RequestedSceneLoadHappensAtTheEndOfTheFrame) {
  w.engine().addSceneSource("T", R"({"objects": [{"name": "C"}]})");
  w.loadJson("S", kTwoObjects);
  // Only files the request. The scene is swapped inside the next step, so code running until then
  // still sees S.
  w.engine().loadScene("T");
  EXPECT_EQ(w.engine().activeSceneName(), "S");
  w.step();
  EXPECT_EQ(w.engine().activeSceneName(), "T");
}

// A requested load of a scene file that does not load: one error line that
// names the file, the object path and the field; the scene on screen stays,
// and the engine keeps the message for the program to stop on.
TEST_F(LifecycleTest, ARequestedSceneThatDoesNotLoadLeavesTheSceneAndReportsOnce) {
  w.engine().addSceneSource("Broken", R"({"objects": [{"name": "Canvas", "children": [
      {"name": "Title", "components": [{"type": "Text", "fontSize": "big"}]}]}]})");
  w.loadJson("S", kTwoObjects);
  w.step();
  EXPECT_TRUE(w.engine().sceneLoadError().empty());
  w.engine().loadScene("Broken");
  w.step();
  EXPECT_EQ(w.engine().activeSceneName(), "S");
  EXPECT_NE(w.engine().findByPath("/A"), nullptr);
  const std::string& e = w.engine().sceneLoadError();
  for (const char* part : {"Broken.json", "/Canvas/Title", "fontSize"})
    EXPECT_NE(e.find(part), std::string::npos) << e;
  // Counts the error lines in the whole log, so a second report of the same failure would fail the
  // test even with different wording.
  size_t errors = 0;
  for (const auto& l : w.log().lines()) errors += l.rfind("error: ", 0) == 0;
  EXPECT_EQ(errors, 1u);
  EXPECT_TRUE(w.log().contains("error: " + e));
}

TEST_F(LifecycleTest, FindWithTagSkipsInactiveObjects) {
  w.loadJson("S", R"({"objects": [
    {"name": "Off", "tag": "Music", "active": false},
    {"name": "On", "tag": "Music"}]})");
  // Off comes first in the scene, so a search that ignored the active flag would return it.
  EXPECT_EQ(w.engine().findWithTag("Music"), &w.at("/On"));
  EXPECT_EQ(w.engine().findWithTag("Player"), nullptr);
}

}  // namespace
}  // namespace snow::test
