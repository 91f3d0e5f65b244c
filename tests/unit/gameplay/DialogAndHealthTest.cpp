// The objective box (level texts, instructions until closed, timed pop-ups
// with their shrink) and the five-segment health bar.
#include <gtest/gtest.h>

#include "gameplay/DialogScript.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/UserHealth.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Ui.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// Looks the type up before adding it, so the function works whether or not the registry already
// holds the manager. Each world in these tests is built with it, because the scenes refer to a
// GamePlayManager object.
void registerManager(TypeRegistry& t) {
  if (!t.find("GamePlayManager")) t.add<GamePlayManager>("GamePlayManager");
}

// The box with its label, and a Panel child whose animator shrinks it over
// 1.2 s when "complete" turns true and holds full size otherwise.
std::string dialogScene(bool boxActive) {
  // The scene is joined from raw string pieces so that the box's "active" flag is the one thing
  // that varies between callers. Both animator states have a scale track: going back to Full
  // writes scale 1 again instead of leaving the panel at the 0 where the shrink ended.
  return std::string(R"({"objects": [
    {"name": "Hud"},
    {"name": "GPM", "components": [{"type": "GamePlayManager", "mainCanvas": "/Hud", "dialogScript": "/Dialog"}]},
    {"name": "Dialog", "active": )") +
         (boxActive ? "true" : "false") + R"(, "components": [
      {"type": "Text", "text": "scene text"},
      {"type": "DialogScript", "dialogText": "/Dialog", "gpm": "/GPM"}],
     "children": [{"name": "Panel", "components": [{"type": "Animator",
       "parameters": {"complete": false},
       "clips": [{"name": "full", "length": 1, "tracks": [{"property": "scale", "keys": [[0, 1, 1, 1]]}]},
                 {"name": "shrink", "length": 1.2, "tracks": [
                   {"property": "scale", "keys": [[0, 1, 1, 1], [1.2, 0, 0, 0]]}]}],
       "states": [{"name": "Full", "clip": "full"}, {"name": "Shrink", "clip": "shrink"}],
       "transitions": [{"from": "Full", "to": "Shrink", "when": {"complete": true}},
                       {"from": "Shrink", "to": "Full", "when": {"complete": false}}]}]}]}
  ]})";
}

// The accessors look their object up by path on each call, so they work only after the test has
// loaded its scene. GoogleTest builds a new fixture for each test, which gives each one its own
// world; GameConstants is static and lives outside it.
class DialogTest : public ::testing::Test {
 protected:
  DialogScript& box() { return w.get<DialogScript>("/Dialog"); }
  std::string text() { return w.get<Text>("/Dialog").text(); }
  bool boxShown() { return w.at("/Dialog").activeSelf(); }
  bool hudShown() { return w.at("/Hud").activeSelf(); }
  Animator& anim() { return w.get<Animator>("/Dialog/Panel"); }
  TestWorld w{registerManager};
};

TEST_F(DialogTest, ObjectiveTextByLevelIsSetWhenTheBoxFirstRuns) {
  // Levels 1 to 10 each have their own text. Levels 0 and 11 sit just outside that range and must
  // leave the label's text from the scene untouched.
  struct Case {
    int level;
    const char* text;
  };
  const Case cases[] = {
      {1, "In Avalanche Hutt is on fire, Extinguish the Fire to Rescue!"},
      {2, "An Avalanche has Caused an Accident, Extinguish the Fire to Rescue!"},
      {3, "A Pharmacy is On Fire, Destroy the Pharmacy Using Robot and Save the Civilians inside"},
      {4, "A City Shop is On Fire, Destroy the Shop Using Robot and Save the Civilians inside"},
      {5, "Petrol Pump is on Fire, extinguish the fire ! then go to city shop to extinguish fire over there!"},
      {6, "Two Building on different location are On Fire, Destroy the Building Using Robot and Save the "
          "Civilians inside"},
      {7, "An Accident occurred in city extinguish fire , then Destroy the Car Using Robot and Save the "
          "Civilians inside"},
      {8, "An Avalanche has Caused an Accident, extinguish the fire, then go to city shop to extinguish fire "
          "over there "},
      {9, "Escape From the Main Gate, Knock Out Any Terrorist in Your Way!"},
      {10, "Your Hero has Gone Berserk! Kill 5 Public Civilians!"},
      {0, "scene text"},
      {11, "scene text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    // A separate world for each level, since the objective is written once per scene load and a
    // reused box would keep the previous level's text.
    TestWorld lw{registerManager};
    // The level has to be set before the step below, as the box picks its text when it first runs.
    GameConstants::activeLevel = c.level;
    lw.loadJson("GamePlay", dialogScene(true));
    lw.step();
    EXPECT_EQ(lw.get<Text>("/Dialog").text(), c.text);
  }
}

TEST_F(DialogTest, LevelEightObjectiveEndsWithASpace) {
  GameConstants::activeLevel = 8;
  w.loadJson("GamePlay", dialogScene(true));
  w.step();
  // Must stop the test on failure, because back() on an empty string is undefined.
  ASSERT_FALSE(text().empty());
  EXPECT_EQ(text().back(), ' ');
}

TEST_F(DialogTest, ObjectiveIsWrittenOnlyOncePerSceneLoad) {
  GameConstants::activeLevel = 1;
  w.loadJson("GamePlay", dialogScene(true));
  w.step();
  // Hiding and showing switches the box off and on again. If the objective were written on each
  // activation, the three steps that follow would put the level 1 text over the instruction.
  box().hideObjBox();
  box().showObjBox("Now Goto the Hospital to Save Injured Civilians");
  w.step(3);
  EXPECT_EQ(text(), "Now Goto the Hospital to Save Injured Civilians");
}

TEST_F(DialogTest, ABoxFirstShownByAnInstructionOrPopupKeepsThatText) {
  // Levels 9 and 10: the loader never shows the box, so the first thing to
  // show it may be a mission's instruction or a pop-up.
  struct Case {
    bool popup;
    const char* text;
  };
  const Case cases[] = {{false, "Now Goto the Hospital to Save Injured Civilians"}, {true, "Well Done!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TestWorld lw{registerManager};
    GameConstants::activeLevel = 9;
    // The box starts inactive, so the step below passes without its first run. That run comes only
    // after the text has been set from outside, which is the order under test.
    lw.loadJson("GamePlay", dialogScene(false));
    lw.step();
    auto& dialog = lw.get<DialogScript>("/Dialog");
    if (c.popup) dialog.scaleUp(c.text);
    else dialog.showObjBox(c.text);
    // Gives the box the frames in which its first run happens. The level 9 objective would replace
    // the text here if the box did not notice that it already has one.
    lw.step(2);
    EXPECT_EQ(lw.get<Text>("/Dialog").text(), c.text);
    EXPECT_FALSE(lw.at("/Hud").activeSelf());
  }
}

TEST_F(DialogTest, InstructionStaysUntilClosedAndHidesTheHudMeanwhile) {
  w.loadJson("GamePlay", dialogScene(true));
  w.step();
  box().hideObjBox();
  EXPECT_FALSE(boxShown());
  EXPECT_TRUE(hudShown());

  box().showObjBox("Now Goto the Hospital to Save Injured Civilians");
  EXPECT_TRUE(boxShown());
  EXPECT_FALSE(hudShown());
  EXPECT_EQ(text(), "Now Goto the Hospital to Save Injured Civilians");
  // Far longer than the 4.7 s a pop-up lasts, so an instruction that was wrongly given the
  // pop-up's timer would be gone by now.
  w.run(30.0);
  EXPECT_TRUE(boxShown());
  // A new instruction while the box is up replaces the text.
  box().showObjBox("Now Destroy the Building");
  EXPECT_EQ(text(), "Now Destroy the Building");
  box().hideObjBox();
  EXPECT_FALSE(boxShown());
  EXPECT_TRUE(hudShown());
}

// The limit of 4.7 s is the 3.5 s hold plus the 1.2 s shrink clip. The checks sit about 0.05 s to
// either side of 3.5 and 4.7, which leaves room for frame rounding.
TEST_F(DialogTest, PopupHoldsFullSizeForThreeAndAHalfSecondsThenShrinksAndIsGoneAt4point7) {
  w.loadJson("GamePlay", dialogScene(false));
  w.step();
  box().scaleUp("Well Done!");
  EXPECT_TRUE(boxShown());
  EXPECT_FALSE(hudShown());
  EXPECT_EQ(text(), "Well Done!");
  EXPECT_FALSE(anim().getBool("complete"));

  w.run(3.45);
  EXPECT_FALSE(anim().getBool("complete"));
  EXPECT_NEAR(w.at("/Dialog/Panel").localScale().x, 1.0f, 1e-4f);
  w.run(0.1);  // 3.55 s
  EXPECT_TRUE(anim().getBool("complete"));
  w.run(0.6);  // 4.15 s: 0.67 s into the 1.2 s shrink
  EXPECT_EQ(anim().currentState(), "Shrink");
  // The scale falls in a straight line from 1 to 0 over 1.2 s, so 0.667 s in it is about 0.444.
  // The tolerance of 0.02 in scale equals 0.024 s of timing.
  EXPECT_NEAR(w.at("/Dialog/Panel").localScale().x, 1.0f - 0.667f / 1.2f, 0.02f);
  EXPECT_TRUE(boxShown());
  EXPECT_FALSE(hudShown());
  w.run(0.5);  // 4.65 s
  EXPECT_TRUE(boxShown());
  w.run(0.1);  // 4.75 s
  EXPECT_FALSE(boxShown());
  EXPECT_TRUE(hudShown());

  // The next pop-up starts at full size again: the animator resets on activation.
  box().scaleUp("Again");
  // One frame lets the animator apply the Full clip after the box was switched on again; the last
  // pop-up had shrunk the panel.
  w.step();
  EXPECT_EQ(anim().currentState(), "Full");
  EXPECT_NEAR(w.at("/Dialog/Panel").localScale().x, 1.0f, 1e-4f);
}

TEST_F(DialogTest, PopupDrivesTheAnimatorThatHasTheCompleteParameter) {
  // A pulsing close button with its own animator sits before the panel.
  std::string scene = dialogScene(false);
  const std::string children = R"("children": [{"name": "Panel")";
  // The replacement ends with the same text that was searched for, so the rest of the JSON still
  // fits. Close becomes the first child, and code that took the first animator it found would
  // drive the wrong one.
  scene.replace(scene.find(children), children.size(),
                R"("children": [{"name": "Close", "components": [{"type": "Animator",
                   "parameters": {"pulse": true}}]}, {"name": "Panel")");
  w.loadJson("GamePlay", scene);
  w.step();
  box().scaleUp("Well Done!");
  w.run(3.6);
  EXPECT_TRUE(anim().getBool("complete"));
  // Setting the parameter on the wrong animator must not have created it there either.
  EXPECT_FALSE(w.get<Animator>("/Dialog/Close").hasParameter("complete"));
}

TEST_F(DialogTest, PauseHoldsThePopup) {
  w.loadJson("GamePlay", dialogScene(false));
  w.step();
  box().scaleUp("Well Done!");
  w.run(1.0);
  w.engine().clock().setTimeScale(0.0);
  // Twenty seconds at time scale 0 would outlast the whole pop-up if its timer ran on unscaled
  // time.
  w.run(20.0);
  EXPECT_TRUE(boxShown());
  EXPECT_FALSE(anim().getBool("complete"));
  w.engine().clock().setTimeScale(1.0);
  w.run(2.6);  // 3.6 s of scaled time
  EXPECT_TRUE(anim().getBool("complete"));
  // The second pause falls about 0.1 s into the shrink, so the wait for the end of the clip is
  // tested as well as the hold.
  w.engine().clock().setTimeScale(0.0);
  w.run(20.0);
  EXPECT_TRUE(boxShown());
  w.engine().clock().setTimeScale(1.0);
  // 3.6 s plus 1.2 s is 4.8 s of scaled time, just past the end at 4.7 s.
  w.run(1.2);  // 4.8 s
  EXPECT_FALSE(boxShown());
  EXPECT_TRUE(hudShown());
}

TEST(UserHealthTest, EachHitCountHidesItsSegmentFromTheFifthTowardsTheFirst) {
  struct Case {
    int hitCount;
    int hiddenSegment;  // 0: none
  };
  // For 1 to 5 the hidden segment is 6 minus the hit count, so 2 hits hide segment 4. Counts of 0,
  // 6 and -1 match no segment and leave the bar as it is.
  const Case cases[] = {{0, 0}, {1, 5}, {2, 4}, {3, 3}, {4, 2}, {5, 1}, {6, 0}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hitCount " << c.hitCount);
    // With a new world per case all five segments start visible. A count of 3 therefore hides
    // segment 3 alone: one call does not catch up on the segments of earlier hits.
    TestWorld w{registerManager};
    w.loadJson("GamePlay", R"({"objects": [
      {"name": "GPM", "components": [{"type": "GamePlayManager"}]},
      {"name": "Bar", "components": [{"type": "UserHealth", "gpm": "/GPM", "health1": "/Bar/H1",
        "health2": "/Bar/H2", "health3": "/Bar/H3", "health4": "/Bar/H4", "health5": "/Bar/H5"}],
       "children": [{"name": "H1"}, {"name": "H2"}, {"name": "H3"}, {"name": "H4"}, {"name": "H5"}]}]})");
    w.step();
    GameConstants::hitCount = c.hitCount;
    w.get<UserHealth>("/Bar").changeHealth();
    for (int s = 1; s <= 5; ++s)
      EXPECT_EQ(w.at("/Bar/H" + std::to_string(s)).activeSelf(), s != c.hiddenSegment) << "segment " << s;
  }
}

TEST(UserHealthTest, ConsecutiveHitsEmptyTheBarAndAnAnimationEventCanCountThem) {
  TestWorld w{registerManager};
  // The scene's wiring: an animation event on the bar's own object calls
  // changeHealth at the end of each hit clip.
  w.loadJson("GamePlay", R"({"objects": [
    {"name": "GPM", "components": [{"type": "GamePlayManager"}]},
    {"name": "Bar", "components": [
      {"type": "UserHealth", "gpm": "/GPM", "health1": "/Bar/H1",
       "health2": "/Bar/H2", "health3": "/Bar/H3", "health4": "/Bar/H4", "health5": "/Bar/H5"},
      {"type": "Animator", "parameters": {"hit": false},
       "clips": [{"name": "flash", "length": 0.5, "events": [{"time": 0.5, "op": "changeHealth"}]}],
       "states": [{"name": "Calm"}, {"name": "Flash", "clip": "flash"}],
       "transitions": [{"from": "Calm", "to": "Flash", "when": {"hit": true}},
                       {"from": "Flash", "to": "Calm", "exitTime": 1}]}],
     "children": [{"name": "H1"}, {"name": "H2"}, {"name": "H3"}, {"name": "H4"}, {"name": "H5"}]}]})");
  w.step();
  auto& anim = w.get<Animator>("/Bar");
  for (int hit = 1; hit <= 5; ++hit) {
    // The counter must be set before the clip reaches its event at 0.5 s, because changeHealth
    // reads it at that moment.
    GameConstants::hitCount = hit;
    anim.setBool("hit", true);
    w.step();
    // The flag is up for one frame, enough to enter Flash. Left true, it would start Flash again
    // as soon as the clip returned to Calm, and the event would fire more than once per hit.
    anim.setBool("hit", false);
    // Covers the 0.5 s clip with its event at the very end, and the return to Calm that the next
    // hit needs.
    w.run(1.0);
    EXPECT_FALSE(w.at("/Bar/H" + std::to_string(6 - hit)).activeSelf()) << "hit " << hit;
  }
  // Hidden segments stay hidden: five hits in a row have taken away 5, 4, 3, 2 and 1.
  for (int s = 1; s <= 5; ++s) EXPECT_FALSE(w.at("/Bar/H" + std::to_string(s)).activeSelf());
}


// A blow that counts and one that does not look and sound different: the
// relay's changeHealth rings the counted sound and flashes "Hit!"; a punch
// that ends with the counter unchanged beside a burning wall (the fist was
// already inside it) buzzes and says to step back; the same punch in the
// open, far from any target, says nothing.
TEST(UserHealthTest, ACountedBlowAndAPunchThatCountedNothingAreToldApart) {
  // The field counts is the input, whether a blow is reported during the punch; counted and missed
  // are the expected results. In the open neither is expected, so a missing blow alone does not
  // make a miss.
  struct Case {
    const char* name;
    float robotX;   // the wall's box starts at x 1
    bool counts;    // the relay reports the blow during the punch
    bool counted, missed;
  };
  const Case cases[] = {{"counted at the wall", 0.0f, true, true, false},
                        {"fist already inside the wall", 0.0f, false, false, true},
                        {"punch in the open", -20.0f, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w{registerManager};
    // The wall is centred at x 3 and 4 wide, so it spans x 1 to 5. A robot at 0 stands 1 unit from
    // it, one at -20 stands 21 units away.
    w.loadJson("GamePlay", std::string(R"({"objects": [
      {"name": "Robot", "position": [)") + std::to_string(c.robotX) + R"(, 0, 0],
       "components": [{"type": "Animator", "parameters": {"isPunching": false}}]},
      {"name": "Building", "tag": "fire", "position": [3, 0, 0],
       "components": [{"type": "Collider", "size": [4, 4, 4], "isTrigger": true}]},
      {"name": "Counted", "components": [{"type": "AudioSource", "clip": "blow_counted"}]},
      {"name": "Missed", "components": [{"type": "AudioSource", "clip": "blow_missed"}]},
      {"name": "GPM", "components": [{"type": "GamePlayManager", "robot": "/Robot"}]},
      {"name": "Bar", "components": [{"type": "UserHealth", "gpm": "/GPM", "health1": "/Bar/H1",
        "health2": "/Bar/H2", "health3": "/Bar/H3", "health4": "/Bar/H4", "health5": "/Bar/H5",
        "countedSound": "/Counted", "missedSound": "/Missed", "countedMark": "/Bar/Hit",
        "missedMark": "/Bar/NoHit"}],
       "children": [{"name": "H1"}, {"name": "H2"}, {"name": "H3"}, {"name": "H4"}, {"name": "H5"},
                    {"name": "Hit", "active": false}, {"name": "NoHit", "active": false}]}]})");
    w.step();
    GameConstants::hitCount = 0;
    auto& anim = w.get<Animator>("/Robot");
    anim.setBool("isPunching", true);
    // The punch has to be seen in progress for some frames before it ends, with the counter still
    // at its starting value of 0.
    w.step(10);
    if (c.counts) {
      // The counter goes up before the call, as changeHealth takes the hit number from it.
      GameConstants::hitCount = 1;
      w.get<UserHealth>("/Bar").changeHealth();
    }
    w.step(10);
    anim.setBool("isPunching", false);
    // The frame in which the end of the punch is noticed. The miss is decided here, by whether the
    // counter still has the value it had when the punch began.
    w.step();
    EXPECT_EQ(w.at("/Bar/Hit").activeSelf(), c.counted);
    // The play count shows that the sound rang exactly once, which a check for a playing sound
    // could not.
    EXPECT_EQ(w.get<AudioSource>("/Counted").playCount(), c.counted ? 1 : 0);
    EXPECT_EQ(w.at("/Bar/NoHit").activeSelf(), c.missed);
    EXPECT_EQ(w.get<AudioSource>("/Missed").playCount(), c.missed ? 1 : 0);
    w.run(2.5);  // the marks go again
    EXPECT_FALSE(w.at("/Bar/Hit").activeSelf());
    EXPECT_FALSE(w.at("/Bar/NoHit").activeSelf());
  }
}

}  // namespace
}  // namespace snow::test
