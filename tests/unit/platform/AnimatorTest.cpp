// The animator: states switched by bool parameters, keyframed clips on child
// objects, events that call operations, speed, and the reset to defaults
// whenever its object is activated.
#include <gtest/gtest.h>

#include "support/Near.h"

#include "engine/SceneLoader.h"
#include "platform/Animator.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// A robot whose "boa" parameter plays a one-second, non-looping turn-back
// clip that slides its Body child 10 units along x, turns it 90 degrees and
// shrinks it, with an event half-way; "isShowering" loops a one-second clip
// with an event at 0.25 s.
const char* kRobot = R"({
  "objects": [
    {"name": "Robot", "components": [
      {"type": "Recorder"},
      {"type": "Animator",
       "parameters": {"boa": false, "isShowering": false},
       "clips": [
         {"name": "idle", "length": 1, "loop": true},
         {"name": "turnBack", "length": 1, "loop": false,
          "tracks": [
            {"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [1, 10, 0, 0]]},
            {"path": "Body", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]},
            {"path": "Body", "property": "scale", "keys": [[0, 1, 1, 1], [1, 0, 0, 0]]}],
          "events": [{"time": 0.5, "op": "ping"}]},
         {"name": "shower", "length": 1, "loop": true,
          "tracks": [{"path": "Body/Arm", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 4, 0]]}],
          "events": [{"time": 0.25, "op": "ping"}]}],
       "states": [{"name": "Idle", "clip": "idle"}, {"name": "Boa", "clip": "turnBack"},
                  {"name": "Shower", "clip": "shower"}],
       "defaultState": "Idle",
       "transitions": [
         {"from": "Any", "to": "Boa", "when": {"boa": true}},
         {"from": "Idle", "to": "Shower", "when": {"isShowering": true}},
         {"from": "Shower", "to": "Idle", "when": {"isShowering": false}}]}],
     "children": [{"name": "Body", "children": [{"name": "Arm"}]}]}
  ]
})";

// Each test gets its own world with the robot loaded and one frame already run, so it starts in
// Idle with both parameters false.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal is reached through a free function, not through `w`, so it is emptied here to
    // keep another test's pings out of the counts.
    journal().clear();
    w.loadJson("S", kRobot);
    w.step();
  }
  Animator& anim() { return w.get<Animator>("/Robot"); }
  SceneObject& body() { return w.at("/Robot/Body"); }
  // Both clips with events call the same op, so the count does not tell turnBack's event from
  // shower's; a test has to play only one of them.
  long pings() { return std::count(journal().begin(), journal().end(), "ping:Robot"); }
  // The Recorder type has to be registered before SetUp loads the scene that names it.
  TestWorld w{registerRecorder};
};

TEST_F(AnimatorTest, BoolParametersSwitchStatesByTheTransitions) {
  EXPECT_EQ(anim().currentState(), "Idle");
  anim().setBool("isShowering", true);
  w.step();
  EXPECT_EQ(anim().currentState(), "Shower");
  anim().setBool("isShowering", false);
  w.step();
  EXPECT_EQ(anim().currentState(), "Idle");
  // "Any" reaches Boa from every state; Boa has no way back.
  anim().setBool("isShowering", true);
  w.step();
  // isShowering is still true, so Shower's own way out is closed and only the "Any" transition can
  // fire.
  anim().setBool("boa", true);
  w.step();
  EXPECT_EQ(anim().currentState(), "Boa");
  anim().setBool("boa", false);
  w.step(5);
  EXPECT_EQ(anim().currentState(), "Boa");
}

TEST_F(AnimatorTest, ClipSamplesPositionRotationAndScaleKeysAndHoldsItsLastKey) {
  anim().setBool("boa", true);
  // The transition is taken at the next advance; 30 frames are 0.5 s of clip.
  w.step(30);
  // Half of the one-second clip gives x = 5, 45 degrees and scale 0.5. The frame that takes the
  // transition must already advance the new clip: 29 frames would give only 4.83.
  expectVecNear(body().localPosition(), {5, 0, 0}, 1e-3f);
  expectVecNear(body().localEulerAngles(), {0, 45, 0}, 1e-2f);
  expectVecNear(body().localScale(), {0.5f, 0.5f, 0.5f}, 1e-3f);
  // This runs to 2.5 s, well past the clip's end. boa stays true all the while, so the "Any"
  // condition still holds inside Boa; entering it again each frame would restart the clip and keep
  // x near 0.
  w.run(2.0);
  expectVecNear(body().localPosition(), {10, 0, 0}, 1e-4f);
  expectVecNear(body().localEulerAngles(), {0, 90, 0}, 1e-2f);
  expectVecNear(body().localScale(), {0, 0, 0}, 1e-4f);
}

TEST_F(AnimatorTest, LoopingClipWrapsAndFiresItsEventEveryPass) {
  anim().setBool("isShowering", true);
  w.step(80);  // 1.333 s of the looping shower clip
  // 1.333 s wraps to 0.333 s into the second pass, and a third of the way to 4 is 1.333.
  EXPECT_NEAR(w.at("/Robot/Body/Arm").localPosition().y, 4.0f / 3.0f, 1e-3f);
  // Passes of 0.25 s within 1.333 s: at 0.25 and 1.25.
  EXPECT_EQ(pings(), 2);
  w.run(1.0);
  // The clip is now at 2.333 s, just past the third event at 2.25 s.
  EXPECT_EQ(pings(), 3);
}

TEST_F(AnimatorTest, NonLoopingClipFiresItsEventOnce) {
  anim().setBool("boa", true);
  w.run(3.0);
  // Three seconds of a looping clip would have given three pings, at 0.5, 1.5 and 2.5 s.
  EXPECT_EQ(pings(), 1);
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndZeroHoldsThePose) {
  anim().setSpeed(2.0f);
  anim().setBool("boa", true);
  w.step(15);  // 0.25 s at double speed
  EXPECT_NEAR(body().localPosition().x, 5.0f, 1e-3f);
  // Stopped half-way, a held pose (x = 5) can be told from a clip that ran to its last key (x =
  // 10).
  anim().setSpeed(0.0f);
  w.run(1.0);
  EXPECT_NEAR(body().localPosition().x, 5.0f, 1e-3f);
}

TEST_F(AnimatorTest, FrozenTimeScaleHoldsTheClip) {
  anim().setBool("boa", true);
  w.step(20);
  w.engine().clock().setTimeScale(0.0);
  w.run(2.0);
  // 20 frames are a third of a second, so x = 10/3. Had the clip gone on, x would be 10 and the
  // event at 0.5 s would have fired.
  EXPECT_NEAR(body().localPosition().x, 10.0f / 3.0f, 1e-3f);
  EXPECT_EQ(pings(), 0);
}

TEST_F(AnimatorTest, ActivatingTheObjectResetsParametersAndStateToDefaults) {
  anim().setBool("boa", true);
  w.step(10);
  ASSERT_EQ(anim().currentState(), "Boa");
  w.at("/Robot").setActive(false);
  w.at("/Robot").setActive(true);
  // No frame runs between the activation and these checks, so the reset has to happen within
  // setActive itself.
  EXPECT_FALSE(anim().getBool("boa"));
  EXPECT_EQ(anim().currentState(), "Idle");
  // A boa left true would take the robot back to Boa in the first of these frames.
  w.step(60);
  EXPECT_EQ(anim().currentState(), "Idle");
}

TEST(AnimatorExitTime, ExitTimeTransitionWaitsForTheClipToPlayThrough) {
  TestWorld w;
  // The empty path aims the track at the animator's own object. The transition to Gone has no
  // "when", only its exit time.
  w.loadJson("S", R"({"objects": [{"name": "Box", "components": [{"type": "Animator",
    "parameters": {"complete": false},
    "clips": [{"name": "shrink", "length": 1, "tracks": [
      {"path": "", "property": "scale", "keys": [[0, 1, 1, 1], [1, 0, 0, 0]]}]}],
    "states": [{"name": "Full"}, {"name": "Shrink", "clip": "shrink"}, {"name": "Gone"}],
    "transitions": [{"from": "Full", "to": "Shrink", "when": {"complete": true}},
                    {"from": "Shrink", "to": "Gone", "exitTime": 1}]}]}]})");
  auto& a = w.get<Animator>("/Box");
  EXPECT_EQ(a.currentState(), "Full");  // the first state when none is named
  a.setBool("complete", true);
  w.run(0.5);
  EXPECT_EQ(a.currentState(), "Shrink");
  // 1.1 s in all, just past the one-second clip.
  w.run(0.6);
  EXPECT_EQ(a.currentState(), "Gone");
  // Gone has no clip, so the scale stays where shrink left it. The tolerance of 0.05 is about
  // three frames of the clip, in case its last sample fell short of the end.
  EXPECT_NEAR(w.at("/Box").localScale().x, 0.0f, 0.05f);
}

TEST(AnimatorScene, NamesThatDoNotExistStopTheLoad) {
  struct Case {
    // A fragment of JSON pasted into the Animator component after its type, so it needs at least
    // one key and no trailing comma.
    const char* animator;
    // Only a part of the error text, looked up with find.
    const char* message;
  };
  const Case cases[] = {
      {R"("states": [{"name": "A", "clip": "nope"}])", "state A: no clip named nope"},
      {R"("states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}])", "no state named B"},
      {R"("states": [{"name": "A"}, {"name": "B"}],
          "transitions": [{"from": "A", "to": "B", "when": {"boa": true}}])",
       "no parameter named boa"},
      {R"("clips": [{"name": "c", "tracks": [{"path": "Missing", "keys": [[0, 0, 0, 0]]}]}])",
       "clip c: no child at path Missing"},
      {R"("clips": [{"name": "c", "events": [{"time": 0, "op": "pnig"}]}])", "event pnig"},
      {R"("clips": [{"name": "c", "tracks": [{"keys": [[1, 0, 0, 0], [0, 0, 0, 0]]}]}])",
       "times must not decrease"},
  };
  for (const Case& c : cases) {
    TestWorld w;
    std::string json = std::string(R"({"objects": [{"name": "R", "components": [{"type": "Animator", )") +
                       c.animator + "}]}]}";
    try {
      w.loadJson("S", json);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "loaded: " << c.animator;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // The error must also name the object that holds the animator, not just the bad name.
      EXPECT_NE(std::string(e.what()).find("object /R"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace snow::test
