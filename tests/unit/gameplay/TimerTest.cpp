// The mission countdown: level times, the "m:ss" label, the failure flag at
// 1 s or less, the stop below zero, and the freeze at time scale 0.
#include <gtest/gtest.h>

#include "gameplay/GamePlayManager.h"
#include "gameplay/Timer.h"
#include "platform/Ui.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

const char* kClock = R"({"objects": [
  {"name": "Clock", "components": [{"type": "Text", "text": "-"}, {"type": "Timer", "text": "/Clock"}]}]})";

class TimerTest : public ::testing::Test {
 protected:
  Timer& timer() { return w.get<Timer>("/Clock"); }
  std::string label() { return w.get<Text>("/Clock").text(); }
  // With the game frozen a step subtracts nothing, so startTimer shows
  // exactly the value it was given.
  std::string labelFor(float seconds) {
    w.engine().clock().setTimeScale(0.0);
    w.step();
    timer().startTimer(seconds);
    return label();
  }
  TestWorld w;
};

TEST_F(TimerTest, EachLevelStartsFromItsOwnTime) {
  struct Case {
    int level;
    float seconds;
    const char* label;
  };
  const Case cases[] = {
      {1, 150, "2:30"}, {2, 150, "2:30"}, {3, 120, "2:00"}, {4, 110, "1:50"}, {5, 160, "2:40"},
      {6, 190, "3:10"}, {7, 140, "2:20"}, {8, 220, "3:40"}, {9, 300, "5:00"}, {10, 300, "5:00"},
      {11, 300, "5:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    {
      // Running: the frame in which the timer starts takes nothing off, so
      // the label shows the level's full time after it; each later frame
      // takes its 1/60 s once.
      TestWorld lw;
      GameConstants::activeLevel = c.level;
      lw.loadJson("S", kClock);
      lw.step();
      EXPECT_EQ(lw.get<Timer>("/Clock").timeLeft, c.seconds);
      EXPECT_EQ(lw.get<Text>("/Clock").text(), c.label);
      EXPECT_FALSE(GameConstants::isLevelFail);
      lw.step();
      EXPECT_NEAR(lw.get<Timer>("/Clock").timeLeft, c.seconds - 1.0f / 60.0f, 1e-4f);
      lw.run(1.0);
      EXPECT_NEAR(lw.get<Timer>("/Clock").timeLeft, c.seconds - 61.0f / 60.0f, 1e-3f);
    }
    {
      // Frozen from the first frame: the label shows the level's full time.
      TestWorld lw;
      GameConstants::activeLevel = c.level;
      lw.engine().clock().setTimeScale(0.0);
      lw.loadJson("S", kClock);
      lw.step();
      EXPECT_EQ(lw.get<Timer>("/Clock").timeLeft, c.seconds);
      EXPECT_EQ(lw.get<Text>("/Clock").text(), c.label);
    }
  }
}

TEST_F(TimerTest, LabelShowsWholeMinutesAndRoundedSecondsNeverSixty) {
  w.loadJson("S", kClock);
  struct Case {
    float seconds;
    const char* label;
  };
  const Case cases[] = {
      {119.7f, "1:59"}, {60.3f, "1:00"}, {59.8f, "0:59"}, {59.5f, "0:59"}, {59.99f, "0:59"},
      {59.2f, "0:59"},  {58.5f, "0:59"}, {58.49f, "0:58"}, {8.5f, "0:09"}, {61.0f, "1:01"},
      {600.0f, "10:00"}, {0.6f, "0:01"}, {0.4f, "0:00"},  {120.0f, "2:00"},
      // Halves go away from zero, never to the even neighbour.
      {62.5f, "1:03"},  {2.5f, "0:03"},  {0.5f, "0:01"},  {70.5f, "1:11"},
  };
  for (const Case& c : cases) EXPECT_EQ(labelFor(c.seconds), c.label) << c.seconds;
}

TEST_F(TimerTest, OneSecondOrLessFailsTheLevelAndBelowZeroStopsAtZero) {
  w.loadJson("S", kClock);
  labelFor(1.01f);
  EXPECT_FALSE(GameConstants::isLevelFail);
  labelFor(1.0f);
  EXPECT_TRUE(GameConstants::isLevelFail);
  EXPECT_FALSE(timer().stop);

  w.engine().clock().setTimeScale(1.0);
  w.run(1.5);
  EXPECT_TRUE(timer().stop);
  EXPECT_EQ(label(), "0:00");
  EXPECT_EQ(timer().minutes, 0.0f);
  EXPECT_EQ(timer().seconds, 0.0f);
  float stoppedAt = timer().timeLeft;
  w.run(1.0);
  EXPECT_EQ(timer().timeLeft, stoppedAt);
}

TEST_F(TimerTest, PenaltyOfThreeSecondsFailsTheLevelAtTheNextStep) {
  w.loadJson("S", kClock);
  w.step();
  timer().timeLeft = 3.5f;
  w.step();
  EXPECT_FALSE(GameConstants::isLevelFail);
  timer().timeLeft -= 3.0f;  // the pickup mission's collision penalty
  EXPECT_FALSE(GameConstants::isLevelFail);
  w.step();
  EXPECT_TRUE(GameConstants::isLevelFail);
  EXPECT_EQ(label(), "0:00");
}

TEST_F(TimerTest, FrozenGameHoldsTheCountdown) {
  w.loadJson("S", kClock);
  w.step();
  float before = timer().timeLeft;
  w.engine().clock().setTimeScale(0.0);
  w.run(10.0);
  EXPECT_EQ(timer().timeLeft, before);
  w.engine().clock().setTimeScale(1.0);
  w.run(1.0);
  EXPECT_NEAR(timer().timeLeft, before - 1.0f, 1e-3f);
}

TEST_F(TimerTest, TimerUnderAnInactiveDisplayStartsWhenTheDisplayIsShown) {
  w.loadJson("S", R"({"objects": [{"name": "Hud", "active": false, "children": [
    {"name": "Clock", "components": [{"type": "Text"}, {"type": "Timer", "text": "/Hud/Clock"}]}]}]})");
  w.run(4.2);
  w.at("/Hud").setActive(true);
  w.step();
  // The intro did not count against it, nor did the frame it started in.
  EXPECT_EQ(w.get<Text>("/Hud/Clock").text(), "2:30");
  EXPECT_EQ(w.get<Timer>("/Hud/Clock").timeLeft, 150.0f);
  w.step();
  EXPECT_NEAR(w.get<Timer>("/Hud/Clock").timeLeft, 150.0f - 1.0f / 60.0f, 1e-4f);
}

TEST(TimerPenaltyTest, PenaltyToHalfASecondFailsTheLevelAndTheManagerRunsGameOverOnce) {
  TestWorld w;
  w.loadJson("GamePlay", R"({"objects": [
    {"name": "FailPanel", "active": false},
    {"name": "GPM", "components": [{"type": "GamePlayManager", "levelFailPanel": "/FailPanel"}]},
    {"name": "Clock", "components": [{"type": "Text"}, {"type": "Timer", "text": "/Clock"}]}]})");
  w.step();
  auto& timer = w.get<Timer>("/Clock");
  timer.timeLeft = 3.5f;
  w.step();
  EXPECT_FALSE(w.at("/FailPanel").activeSelf());
  timer.timeLeft -= 3.0f;
  w.step();
  EXPECT_TRUE(GameConstants::isLevelFail);
  w.step();
  EXPECT_TRUE(w.at("/FailPanel").activeSelf());
  EXPECT_EQ(w.engine().clock().timeScale(), 0.0);
  // Frozen: the panel is closed by hand; a second GameOver would reopen it.
  w.at("/FailPanel").setActive(false);
  w.step(30);
  EXPECT_FALSE(w.at("/FailPanel").activeSelf());
  EXPECT_TRUE(w.get<GamePlayManager>("/GPM").oneTimeCheck);
}

}  // namespace
}  // namespace snow::test
