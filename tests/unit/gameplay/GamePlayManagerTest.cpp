/*
 * Drives GamePlayManager through a small JSON scene and checks what a player would notice: panels,
 * clock, sound, ad requests, stored progress and scene changes. A test sets GameConstants and the
 * settings first, calls begin() to load the scene and run its first frame, then calls the
 * manager's public methods as the buttons would. Effects are read back from the recording ad
 * platform and from the test world's settings, log, clock and objects. GameConstants and
 * VehicleControls hold static state that outlives a scene, so values a test depends on must be set
 * before begin(). Scene loads and delayed calls need further frames before their results can be
 * checked.
 */
#include <gtest/gtest.h>

#include "ads/AdPlatform.h"
#include "ads/TestAdPlatform.h"
#include "gameplay/GamePlayManager.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/NativeAdView.h"
#include "platform/Ui.h"
#include "platform/VehicleControls.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// Stands in for the robot's inverse-kinematics behaviour where the effects
// folder has not registered its own.
struct StandInIK : Behaviour {
  // Empty because the scene gives this component nothing but its enabled flag, which the tests
  // read through the Component base.
  static void describe(TypeBuilder<StandInIK>&) {}
};
void registerStandIns(TypeRegistry& types) {
  if (!types.find("IKHandling")) types.add<StandInIK>("IKHandling");
}

// The gameplay scene in small: the manager with every panel and form it
// switches, the click sound, the listener and the menus' music player.
const char* kScene = R"({
  "objects": [
    {"name": "Music", "tag": "Music", "components": [{"type": "AudioSource", "volume": 1.0}]},
    {"name": "Listener", "components": [{"type": "AudioListener"}]},
    {"name": "Click", "components": [{"type": "AudioSource"}]},
    {"name": "Truck", "position": [10, 0, 5], "rotation": [0, 90, 0],
     "children": [{"name": "Siren"}]},
    {"name": "Robot", "active": false,
     "components": [{"type": "Animator", "parameters": {"boa": false, "isShowering": false}},
                    {"type": "IKHandling", "enabled": false}],
     "children": [{"name": "Shower", "active": false}]},
    {"name": "MainCam"},
    {"name": "RoboCam", "active": false},
    {"name": "Canvas", "children": [
      {"name": "CarControls"},
      {"name": "RoboControls", "active": false},
      {"name": "SteerMode", "components": [{"type": "Image", "picture": "wheel"}]}]},
    {"name": "Pause", "active": false},
    {"name": "Fail", "active": false},
    {"name": "Complete", "active": false, "children": [{"name": "Next"}]},
    {"name": "Confirm", "active": false},
    {"name": "Rate", "active": false},
    {"name": "Unlock", "active": false},
    {"name": "Reward", "components": [{"type": "Text"}]},
    {"name": "NativeAd", "components": [{"type": "NativeAdView", "enabled": false}]},
    {"name": "GPM", "components": [{"type": "GamePlayManager",
      "player": "/Truck", "robot": "/Robot", "robotShower": "/Robot/Shower",
      "mainCam": "/MainCam", "roboCam": "/RoboCam", "mainCanvas": "/Canvas",
      "carControls": "/Canvas/CarControls", "roboControls": "/Canvas/RoboControls",
      "pausePanel": "/Pause", "levelFailPanel": "/Fail", "levelCompletePanel": "/Complete",
      "confirmPanel": "/Confirm", "rateUsPanel": "/Rate", "unlockPanel": "/Unlock",
      "rewardText": "/Reward", "nextBtn": "/Complete/Next", "siren": "/Truck/Siren",
      "changeControlsBtn": "/Canvas/SteerMode", "steeringBtn": "wheel", "ButtonBtn": "buttons",
      "BtnSound": "/Click", "listener": "/Listener", "nativeAd": "/NativeAd"}]}
  ]})";

class GamePlayManagerTest : public ::testing::Test {
 protected:
  // The ad platform has to be installed before a scene loads, since the manager already sends ad
  // requests in its first frame. Wheel steering is static and one test below switches it off, so
  // it is put back here to keep the tests independent of their order.
  GamePlayManagerTest() {
    AdPlatform::install(&ads);
    ads.initialize(true);  // the player answered the privacy question in the menus
    VehicleControls::wheelSteering = true;
  }
  // The installed pointer is global while the platform object belongs to this fixture, so it is
  // withdrawn before that object goes away.
  ~GamePlayManagerTest() override { AdPlatform::install(nullptr); }

  // Loads the fixture as "GamePlay" at `level` and runs the first frame.
  void begin(int level = 1) {
    // Set ahead of the load so that creation and the first frame both see the level under test.
    GameConstants::activeLevel = level;
    // The manager's exits load these scenes by name. One placeholder object in each is enough for
    // the tests to check the active scene's name after leaving.
    w.engine().addSceneSource("LevelSelection", R"({"objects": [{"name": "Levels"}]})");
    w.engine().addSceneSource("MainMenu", R"({"objects": [{"name": "Menu"}]})");
    w.engine().addSceneSource("CharacterSelection", R"({"objects": [{"name": "Characters"}]})");
    w.loadJson("GamePlay", kScene);
    w.step();
  }
  // Looks the manager up on each call instead of keeping a reference, because a restart or scene
  // load destroys the old manager and builds a new one at the same path.
  GamePlayManager& gpm() { return w.get<GamePlayManager>("/GPM"); }
  // Reads the object's own flag and ignores its parents. That matters for "/Complete/Next": its
  // parent panel starts inactive, so a check through the hierarchy would report the button as off
  // for every level.
  bool active(const std::string& path) { return w.at(path).activeSelf(); }
  double timeScale() { return w.engine().clock().timeScale(); }
  // Counts exact matches since the list was last cleared, including those the first frame sent,
  // unless the test calls clearRequests() after begin().
  size_t requests(const std::string& r) {
    return static_cast<size_t>(std::count(ads.requests().begin(), ads.requests().end(), r));
  }
  // The level-complete panel's "again" and "next" buttons, as the player
  // presses them, then the frame in which the scene reloads.
  void reloadWith(void (GamePlayManager::*op)()) {
    (gpm().*op)();
    // Two frames are needed: a requested load takes effect at the end of the first, and the second
    // is the new scene's first frame, which resets the level state.
    w.step();
    w.step();
  }

  // Declared before the world so that it is destroyed after it, and the scene's objects do not
  // outlive the platform they registered with. The rewarded-video tests advance this platform by
  // the same 1.0 before showing and 3.0 after, so keep the numbers in step.
  TestAdPlatform ads{nullptr, 1.0, 3.0};
  TestWorld w{registerStandIns};
};

// Everything a level start must clear is given a value other than its reset value first; otherwise
// the checks would pass even if the first frame reset nothing. The second group works the other
// way round and would expose a reset that clears too much.
TEST_F(GamePlayManagerTest, CreationLowersTheMusicAndTheFirstFrameResetsTheLevelState) {
  GameConstants::isLevelComplete = GameConstants::isLevelFail = true;
  GameConstants::firstObjectiveCleared = GameConstants::secondObjectiveCleared = true;
  GameConstants::hitCount = 5;
  // Left as they are by a level start.
  GameConstants::activeCharacter = 3;
  GameConstants::rateUsCount = 2;
  GameConstants::isRoboActive = true;
  GameConstants::entryCheck = true;
  GameConstants::policyPanelOn = true;
  begin(2);
  EXPECT_EQ(GameConstants::activeLevel, 2);
  EXPECT_EQ(GameConstants::activeCharacter, 3);
  EXPECT_EQ(GameConstants::rateUsCount, 2);
  EXPECT_TRUE(GameConstants::isRoboActive);
  EXPECT_TRUE(GameConstants::entryCheck);
  EXPECT_TRUE(GameConstants::policyPanelOn);
  // The scene file gives the music a volume of 1.0, so 0.3 can come only from the manager.
  EXPECT_FLOAT_EQ(w.get<AudioSource>("/Music").volume(), 0.3f);
  EXPECT_FALSE(GameConstants::isLevelComplete);
  EXPECT_FALSE(GameConstants::isLevelFail);
  EXPECT_FALSE(GameConstants::firstObjectiveCleared);
  EXPECT_FALSE(GameConstants::secondObjectiveCleared);
  EXPECT_EQ(GameConstants::hitCount, 0);
  EXPECT_EQ(timeScale(), 1.0);
  EXPECT_EQ(requests("load rewarded video placement 7"), 1u);
  EXPECT_EQ(requests("hide banner"), 1u);
}

TEST_F(GamePlayManagerTest, OnlyLevelEightHidesTheNextButtonFromItsFirstFrame) {
  // Levels 7 and 9 sit on both sides of 8 to show that the rule is an equality and not a
  // threshold.
  for (int level : {1, 7, 8, 9}) {
    SCOPED_TRACE(level);
    begin(level);
    EXPECT_EQ(active("/Complete/Next"), level != 8);
  }
}

// nextLevel, from a completion: read "unlockedLevels" with default 0; at or
// above it, advance and store the new level; below it, only advance.
TEST_F(GamePlayManagerTest, CompletionRaisesTheStoredProgressOnlyFromTheHighestUnlockedLevel) {
  struct Case {
    int level;
    int stored;  // -1: no key yet
    int nextActive;
    int nextStored;  // -1: still no key
    bool flushed;
  };
  // Row {4, 2} shows that a level above the stored one stores its own successor: 4 >= 2, so 5 is
  // stored and not 3. Row {3, 5} is the replay of an old level: the player moves on to 4 while 5
  // stays stored and nothing is flushed. Row {1, -1} reads the default 0, and {10, 10} shows that
  // the number is not capped at 10.
  const Case cases[] = {
      {3, 3, 4, 4, true}, {3, 5, 4, 5, false}, {1, -1, 2, 2, true},
      {10, 10, 11, 11, true}, {4, 2, 5, 5, true}, {1, 1, 2, 2, true},
  };
  for (const Case& c : cases) {
    // Names the failing row by one number: 305 is level 3 with 5 stored, and 99 is level 1 with no
    // key.
    SCOPED_TRACE(c.level * 100 + c.stored);
    // The settings belong to the world and survive the load in begin(), so the previous row's
    // progress has to be removed.
    w.settings().values.clear();
    if (c.stored >= 0) w.settings().values["unlockedLevels"] = c.stored;
    begin(c.level);
    // Taken after begin(), so that only flushes made by the completion are counted.
    int flushesBefore = w.settings().flushes;
    gpm().LevelComplete();
    EXPECT_EQ(GameConstants::activeLevel, c.nextActive);
    if (c.nextStored < 0) {
      EXPECT_FALSE(w.settings().hasKey("unlockedLevels"));
    } else {
      EXPECT_EQ(w.settings().getInt("unlockedLevels"), c.nextStored);
    }
    EXPECT_EQ(w.settings().flushes > flushesBefore, c.flushed);
    if (c.flushed) {
      // Checks the flushed copy as well as the live value, because a value that was set but not
      // flushed would pass the check above.
      EXPECT_EQ(w.settings().flushed.at("unlockedLevels"), c.nextStored);
    }
  }
}

TEST_F(GamePlayManagerTest, LevelCompleteShowsThePanelAdsAndNativeAdThenFreezes) {
  begin(3);
  gpm().LevelComplete();
  EXPECT_TRUE(active("/Complete"));
  EXPECT_TRUE(GameConstants::isLevelComplete);
  EXPECT_FALSE(w.get<AudioListener>("/Listener").enabled());
  EXPECT_EQ(timeScale(), 0.0);
  auto& r = ads.requests();
  // Gives the position of the first match, or the list's size when there is none. A missing native
  // ad request would therefore still satisfy the order check before it, which is why the last
  // comparison with the size is needed.
  auto at = [&](const std::string& s) { return std::find(r.begin(), r.end(), s) - r.begin(); };
  EXPECT_LT(at("show interstitial placement 2"), at("show banner placement 0"));
  EXPECT_LT(at("show banner placement 0"), at("show native ad placement 8"));
  EXPECT_LT(at("show native ad placement 8"), static_cast<long>(r.size()));
  EXPECT_TRUE(w.get<NativeAdView>("/NativeAd").enabled());
  EXPECT_FALSE(w.get<NativeAdView>("/NativeAd").content.empty());
}

TEST_F(GamePlayManagerTest, GameOverShowsTheAdsThePanelAndTheNativeAdThenFreezes) {
  w.settings().values["unlockedLevels"] = 4;
  begin(4);
  // Drops the first frame's requests so that the whole list can be compared, which fixes the order
  // and also rules out extra requests.
  ads.clearRequests();
  gpm().GameOver();
  EXPECT_TRUE(active("/Fail"));
  EXPECT_FALSE(active("/Complete"));
  EXPECT_FALSE(w.get<AudioListener>("/Listener").enabled());
  EXPECT_EQ(timeScale(), 0.0);
  const std::vector<std::string> expected{"show interstitial placement 3", "show banner placement 0",
                                          "show native ad placement 8"};
  EXPECT_EQ(ads.requests(), expected);
  EXPECT_TRUE(w.get<NativeAdView>("/NativeAd").enabled());
  EXPECT_FALSE(w.get<NativeAdView>("/NativeAd").content.empty());
  // A failure records no progress.
  EXPECT_EQ(GameConstants::activeLevel, 4);
  EXPECT_FALSE(GameConstants::isLevelComplete);
  EXPECT_EQ(w.settings().getInt("unlockedLevels"), 4);
}

TEST_F(GamePlayManagerTest, ASecondSuccessInTheSameRunDoesNotAdvanceTheProgressAgain) {
  w.settings().values["unlockedLevels"] = 3;
  begin(3);
  gpm().LevelComplete();
  gpm().LevelComplete();
  EXPECT_EQ(GameConstants::activeLevel, 4);
  EXPECT_EQ(w.settings().getInt("unlockedLevels"), 4);
  // The rest of the second call still runs.
  EXPECT_EQ(requests("show interstitial placement 2"), 2u);
  // The prompt's counter rises with each call, unlike the progress, which moves once per run.
  EXPECT_EQ(GameConstants::rateUsCount, 2);
  // A rewarded skip after the completion does not skip another level.
  gpm().testReward();
  w.step();
  EXPECT_EQ(GameConstants::activeLevel, 4);
  EXPECT_EQ(w.settings().getInt("unlockedLevels"), 4);
  EXPECT_EQ(w.engine().activeSceneName(), "LevelSelection");
  // The next run of a level advances again.
  w.engine().loadSceneNow("GamePlay");
  w.step();
  gpm().LevelComplete();
  EXPECT_EQ(GameConstants::activeLevel, 5);
  EXPECT_EQ(w.settings().getInt("unlockedLevels"), 5);
}

TEST_F(GamePlayManagerTest, AfterACompletionRestartReplaysTheLevelAndRestartWithAdPlaysTheNext) {
  struct Case {
    const char* name;
    void (GamePlayManager::*op)();
    int levelAfter;
    bool restartInterstitial;
  };
  // The completion has already moved the active level from 3 to 4. restartGame steps back to the
  // level just finished, while restartGameWithAd keeps 4 and so starts the next one. The stored
  // progress stays at 4 in both rows.
  const Case cases[] = {{"restartGame", &GamePlayManager::restartGame, 3, false},
                        {"restartGameWithAd", &GamePlayManager::restartGameWithAd, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each row, since the row before has left 4 behind.
    w.settings().values["unlockedLevels"] = 3;
    begin(3);
    ads.clearRequests();
    gpm().LevelComplete();
    reloadWith(c.op);
    EXPECT_EQ(w.engine().activeSceneName(), "GamePlay");
    EXPECT_EQ(GameConstants::activeLevel, c.levelAfter);
    EXPECT_EQ(requests("show interstitial placement 4"), c.restartInterstitial ? 1u : 0u);
    EXPECT_EQ(w.settings().getInt("unlockedLevels"), 4);
    // An interstitial (the completion's, or the restart's own) is still
    // over the game: the new run's clock stands until it closes.
    EXPECT_EQ(timeScale(), 0.0);
    ads.dismissInterstitial();
    w.step();
    EXPECT_EQ(timeScale(), 1.0);
    EXPECT_FALSE(active("/Complete"));
  }
}

TEST_F(GamePlayManagerTest, RestartWithoutACompletionReplaysTheSameLevel) {
  // No completion has moved the level on, so restartGame must not step back here: 5 stays 5 and
  // does not become 4.
  begin(5);
  gpm().GameOver();
  reloadWith(&GamePlayManager::restartGame);
  EXPECT_EQ(GameConstants::activeLevel, 5);
  EXPECT_FALSE(active("/Fail"));
}

TEST_F(GamePlayManagerTest, TheRatePromptComesOnEveryThirdCompletionUntilThePlayerRated) {
  struct Case {
    int ratedBefore;
    std::vector<bool> shownAt;  // completions 1..6
  };
  const Case cases[] = {{0, {false, false, true, false, false, true}},
                        {1, {false, false, false, false, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratedBefore);
    // The counter outlives the scene. That lets it build up over the six restarts below, and it
    // also means the second row would start from 6 without this reset.
    GameConstants::rateUsCount = 0;
    w.settings().values["rateUs"] = c.ratedBefore;
    begin(1);
    for (size_t i = 0; i < c.shownAt.size(); ++i) {
      gpm().LevelComplete();
      EXPECT_EQ(active("/Rate"), c.shownAt[i]) << "completion " << i + 1;
      gpm().toggleRatePanel(false);
      // restartGame returns to level 1 after each completion, so the number of completions is what
      // changes between the rounds.
      reloadWith(&GamePlayManager::restartGame);
    }
  }
}

TEST_F(GamePlayManagerTest, RateUsOpensTheStorePageStoresTheAnswerAndHidesThePrompt) {
  begin(1);
  w.at("/Rate").setActive(true);
  gpm().RateUs();
  EXPECT_EQ(w.system().opened, std::vector<std::string>{GameConstants::rateUsLink});
  EXPECT_EQ(w.settings().flushed.at("rateUs"), 1);
  EXPECT_FALSE(active("/Rate"));
  EXPECT_EQ(w.get<AudioSource>("/Click").playCount(), 1);
}

TEST_F(GamePlayManagerTest, ALevelFailFlagThatStaysUpEndsTheLevelOnce) {
  begin(2);
  GameConstants::isLevelFail = true;
  // The flag stays set for 120 more frames. oneTimeCheck records that the failure was handled;
  // without such a latch the interstitial would be requested again on each frame.
  w.step(120);
  EXPECT_EQ(requests("show interstitial placement 3"), 1u);
  EXPECT_TRUE(active("/Fail"));
  EXPECT_TRUE(gpm().oneTimeCheck);
  EXPECT_EQ(timeScale(), 0.0);
  EXPECT_FALSE(w.get<AudioListener>("/Listener").enabled());
}

TEST_F(GamePlayManagerTest, WatchingARewardedVideoOnLevelThreeSkipsToLevelFour) {
  w.settings().values["unlockedLevels"] = 3;
  begin(3);
  // The ad platform runs on its own clock, separate from the world's. This advance lets the load
  // requested in the first frame finish, and the next one takes the video to its end, where the
  // reward is given. The world's step then carries out the scene change.
  ads.advance(1.0);
  gpm().showMediatedRewardedAd();
  EXPECT_TRUE(ads.screen().rewardedPlaying);
  ads.advance(3.0);
  w.step();
  EXPECT_EQ(w.settings().flushed.at("unlockedLevels"), 4);
  EXPECT_EQ(w.engine().activeSceneName(), "LevelSelection");
  EXPECT_EQ(GameConstants::activeLevel, 4);
  // The manager went with its scene and took its registration along.
  EXPECT_EQ(ads.handlerCount(), 0u);
}

TEST_F(GamePlayManagerTest, NoRewardedVideoReadyShowsTheTextAndStartsANewLoad) {
  // Has to come before begin(), because the first frame already starts a load.
  ads.setNeverReady(true);
  begin(3);
  ads.clearRequests();
  gpm().showMediatedRewardedAd();
  EXPECT_EQ(w.get<Text>("/Reward").text(), "No Reward At the Moment");
  EXPECT_EQ(requests("show rewarded video placement 7"), 0u);
  EXPECT_EQ(requests("load rewarded video placement 7"), 1u);
  EXPECT_EQ(GameConstants::activeLevel, 3);
}

TEST_F(GamePlayManagerTest, TheRewardListenerIsRegisteredOnceAndRemovedWithTheManager) {
  begin(1);
  gpm().loadRewardListener();
  gpm().loadRewardListener();
  // Runs long enough for a registration delayed by up to two seconds to happen, so a late
  // duplicate would show in the handler count.
  w.run(2.1);
  gpm().loadRewardedVideo();
  w.run(2.1);
  EXPECT_EQ(ads.handlerCount(), 1u);
  w.engine().loadSceneNow("MainMenu");
  EXPECT_EQ(ads.handlerCount(), 0u);
}

TEST_F(GamePlayManagerTest, QuittingLogsThePlayTimeAndFlushes) {
  begin(1);
  // Together with the frame run by begin() this makes exactly 30 seconds, which is logged in
  // minutes: 30 / 60 = 0.5.
  w.run(30.0 - test::kStep);  // the first frame already ran
  int before = w.settings().flushes;
  w.engine().quit();
  EXPECT_EQ(w.settings().flushes, before + 1);
  EXPECT_EQ(w.log().lines().back(), "info: min: 0.5");
}

TEST_F(GamePlayManagerTest, PauseFreezesSilencesAndShowsTheBannerAndResumeUndoesAll) {
  begin(1);
  EXPECT_TRUE(w.audio().audible());
  gpm().pauseGame();
  EXPECT_EQ(timeScale(), 0.0);
  EXPECT_FALSE(w.get<AudioListener>("/Listener").enabled());
  EXPECT_FALSE(w.audio().audible());
  EXPECT_TRUE(active("/Pause"));
  EXPECT_TRUE(ads.screen().bannerShown);
  gpm().resumeGame();
  EXPECT_EQ(timeScale(), 1.0);
  EXPECT_TRUE(w.get<AudioListener>("/Listener").enabled());
  EXPECT_TRUE(w.audio().audible());
  EXPECT_FALSE(active("/Pause"));
  EXPECT_FALSE(ads.screen().bannerShown);
  // One click for the pause and one for the resume.
  EXPECT_EQ(w.get<AudioSource>("/Click").playCount(), 2);
}

// Under a result (complete, failed, or the leave question after a failure)
// pausing and resuming change nothing: the level stays frozen.
TEST_F(GamePlayManagerTest, PauseAndResumeUnderAResultLeaveTheLevelFrozen) {
  for (const char* result : {"/Complete", "/Fail", "/Confirm"}) {
    SCOPED_TRACE(result);
    begin(1);
    w.at(result).setActive(true);
    // Freezes the clock by hand, so that no real completion or failure adds its own effects. A
    // click count of 0 then shows that both calls return before they play their sound.
    w.engine().clock().setTimeScale(0.0);
    gpm().pauseGame();
    EXPECT_FALSE(active("/Pause"));
    gpm().resumeGame();
    EXPECT_EQ(timeScale(), 0.0);
    EXPECT_EQ(w.get<AudioSource>("/Click").playCount(), 0);
  }
}

// The reward listener is there from the level's first frame: a level that
// fails at once (time scale 0 before any delayed call could run) still
// rewards a video watched to the end.
TEST_F(GamePlayManagerTest, ALevelThatFailsInItsFirstFrameStillRewardsAWatchedVideo) {
  w.settings().values["unlockedLevels"] = 9;
  GameConstants::isLevelFail = false;
  begin(9);
  EXPECT_EQ(ads.handlerCount(), 1u);
  gpm().GameOver();
  // The level is frozen, so these five seconds add no scaled time, and a registration waiting on
  // that clock would still be pending when the video ends.
  w.run(5.0);
  ads.advance(1.0);
  gpm().showMediatedRewardedAd();
  ads.advance(3.0);
  w.step();
  EXPECT_EQ(w.engine().activeSceneName(), "LevelSelection");
  EXPECT_EQ(GameConstants::activeLevel, 10);
}

TEST_F(GamePlayManagerTest, FadeInDarkensHoldsAndClearsAgainOnScaledTime) {
  begin(1);
  gpm().fadeIn(1.5f);
  // The fade for 1.5 has three parts: dark at 1.5 s, held until 2.0 s, then clear over 0.8 s,
  // ending at 2.8 s. The extra step at the end leaves room for the frame that finishes it.
  w.run(1.5);
  EXPECT_FLOAT_EQ(w.engine().fade().amount(), 1.0f);
  w.run(0.5);
  EXPECT_FLOAT_EQ(w.engine().fade().amount(), 1.0f);
  w.run(0.8 + test::kStep);
  EXPECT_FLOAT_EQ(w.engine().fade().amount(), 0.0f);
}

TEST_F(GamePlayManagerTest, APauseHoldsTheFadeAndItsWayBackUntilResume) {
  begin(1);
  gpm().fadeIn(1.5f);
  w.run(0.75);
  const float halfway = w.engine().fade().amount();
  // Half of the 1.5 s has passed, so the amount is about 0.5; the tolerance absorbs the rounding
  // to whole frames. After the pause the comparison is exact, because a frozen fade must not move
  // at all.
  EXPECT_NEAR(halfway, 0.5f, 0.02f);
  gpm().pauseGame();
  w.run(5.0);
  EXPECT_EQ(w.engine().fade().amount(), halfway);
  gpm().resumeGame();
  w.run(1.25);  // 2 s of scaled time since the call: the way back starts
  EXPECT_FLOAT_EQ(w.engine().fade().amount(), 1.0f);
  w.run(0.8 + test::kStep);
  EXPECT_FLOAT_EQ(w.engine().fade().amount(), 0.0f);
}

TEST_F(GamePlayManagerTest, TheTruckTurnsIntoTheRobotWhereItStoodAndBack) {
  begin(1);
  GameConstants::isRoboActive = true;  // the level loader put the truck in play
  gpm().startTransforming();
  // The whole canvas is hidden until the switch, which takes the controls away while the change is
  // pending. The switch falls between 1.25 s and 1.35 s, so the checks stand on either side of it.
  EXPECT_FALSE(active("/Canvas"));
  w.run(1.25);
  EXPECT_FALSE(active("/Robot"));
  w.run(0.1);
  EXPECT_TRUE(active("/Canvas"));
  // The flag is true while the truck is in play and false while the robot is, the reverse of what
  // its name suggests.
  EXPECT_FALSE(GameConstants::isRoboActive);
  for (const char* p : {"/Robot", "/RoboCam", "/Canvas/RoboControls"}) EXPECT_TRUE(active(p)) << p;
  for (const char* p : {"/Truck", "/MainCam", "/Canvas/CarControls"}) EXPECT_FALSE(active(p)) << p;
  EXPECT_EQ(w.at("/Robot").position(), Vec3(10, 0, 5));
  // The robot takes over the truck's position but not its yaw of 90 degrees. On the way back the
  // truck takes both, including the robot's 45 degrees.
  EXPECT_NEAR(w.at("/Robot").eulerAngles().y, 0.0f, 1e-3f);

  // The robot walks and turns; turning back puts the truck there.
  w.at("/Robot").setPosition(Vec3(-4, 0, 20));
  w.at("/Robot").setEulerAngles(Vec3(0, 45, 0));
  gpm().startTransforming();
  EXPECT_TRUE(w.get<Animator>("/Robot").getBool("boa"));
  w.run(1.35);
  EXPECT_TRUE(GameConstants::isRoboActive);
  for (const char* p : {"/Truck", "/MainCam", "/Canvas/CarControls"}) EXPECT_TRUE(active(p)) << p;
  for (const char* p : {"/Robot", "/RoboCam", "/Canvas/RoboControls"}) EXPECT_FALSE(active(p)) << p;
  EXPECT_EQ(w.at("/Truck").position(), Vec3(-4, 0, 20));
  EXPECT_NEAR(w.at("/Truck").eulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(GamePlayManagerTest, PausingDuringTheTransformationHoldsTheSwitchUntilResume) {
  begin(1);
  GameConstants::isRoboActive = true;
  gpm().startTransforming();
  w.run(0.5);
  gpm().pauseGame();
  w.run(5.0);
  EXPECT_TRUE(GameConstants::isRoboActive);
  gpm().resumeGame();
  // 0.5 s before the pause and 0.85 s after it make the same 1.35 s of scaled time as in the test
  // above; the five paused seconds count for nothing.
  w.run(0.85);
  EXPECT_FALSE(GameConstants::isRoboActive);
  EXPECT_TRUE(active("/Robot"));
}

TEST_F(GamePlayManagerTest, TheWaterJetTurnsOnWithIKAndOffWithoutIt) {
  begin(1);
  GameConstants::isRoboActive = false;
  w.at("/Robot").setActive(true);
  Component* ik = w.at("/Robot").findComponent("IKHandling");
  ASSERT_NE(ik, nullptr);
  gpm().showerActive();
  EXPECT_TRUE(active("/Robot/Shower"));
  EXPECT_TRUE(w.get<Animator>("/Robot").getBool("isShowering"));
  EXPECT_TRUE(ik->enabled());
  gpm().showerNotActive();
  EXPECT_FALSE(active("/Robot/Shower"));
  EXPECT_FALSE(w.get<Animator>("/Robot").getBool("isShowering"));
  EXPECT_FALSE(ik->enabled());
}

TEST_F(GamePlayManagerTest, SteeringAndSirenButtonsToggleFromTheirFirstPress) {
  begin(1);
  struct Press {
    bool wheelSteering;
    const char* picture;
    bool sirenOn;
  };
  // Steering starts on the wheel and the siren starts on, so the first press turns both off. The
  // picture shows the mode the next press would select, not the current one: "wheel" appears while
  // wheel steering is off.
  const Press presses[] = {{false, "wheel", false}, {true, "buttons", true}, {false, "wheel", false}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    gpm().changeControls();
    gpm().toggleSiren();
    EXPECT_EQ(VehicleControls::wheelSteering, presses[i].wheelSteering);
    EXPECT_EQ(w.get<Image>("/Canvas/SteerMode").picture(), presses[i].picture);
    EXPECT_EQ(active("/Truck/Siren"), presses[i].sirenOn);
  }
}

TEST_F(GamePlayManagerTest, WithTheArrowsChosenInTheSettingsTheModeButtonsFirstPressSelectsTheWheel) {
  // Overrides the fixture's default before the scene loads, so the manager starts from the stored
  // choice and the first press must not select the arrows again.
  VehicleControls::wheelSteering = false;  // as the settings screen stores it
  begin(1);
  EXPECT_EQ(w.get<Image>("/Canvas/SteerMode").picture(), "wheel") << "it offers the wheel";
  gpm().changeControls();
  EXPECT_TRUE(VehicleControls::wheelSteering);
  EXPECT_EQ(w.get<Image>("/Canvas/SteerMode").picture(), "buttons");
}

TEST_F(GamePlayManagerTest, PanelTogglesSwapTheirPanels) {
  begin(1);
  gpm().GameOver();
  gpm().toggleConfirmPanel(true);
  EXPECT_FALSE(active("/Fail"));
  EXPECT_TRUE(active("/Confirm"));
  gpm().toggleConfirmPanel(false);
  EXPECT_TRUE(active("/Fail"));
  EXPECT_FALSE(active("/Confirm"));
  gpm().toggleUnlockPanel(true);
  EXPECT_TRUE(active("/Unlock"));
  gpm().toggleComplatePanel(true);
  EXPECT_TRUE(active("/Complete"));
  gpm().toggleComplatePanel(false);
  EXPECT_FALSE(active("/Complete"));
  // GameOver had stopped the clock, so one of the panel toggles has started it again. The clock is
  // not read in between, so this check does not tell which one did.
  EXPECT_EQ(timeScale(), 1.0);
}

TEST_F(GamePlayManagerTest, MenuExitsLoadTheirScenesWithTheirAds) {
  begin(1);
  gpm().pauseGame();
  gpm().toMainMenuWithAd();
  w.step();
  EXPECT_EQ(w.engine().activeSceneName(), "MainMenu");
  EXPECT_EQ(timeScale(), 1.0);
  EXPECT_EQ(requests("show interstitial placement 5"), 1u);
}

// Each way out of a frozen result or pause panel: its scene, its click, its
// ads, and whether it unfreezes (the level selection does that itself).
TEST_F(GamePlayManagerTest, EachExitLoadsItsSceneWithItsClickAdsAndTimeScale) {
  struct Case {
    const char* name;
    void (GamePlayManager::*op)();
    const char* scene;
    int clicks;
    double timeScaleAfter;
    std::vector<std::string> ads;
  };
  // The two exits to the main menu restart the clock, while the other two leave it at 0 for the
  // next scene. toVehicleSelection is the one exit without a click.
  const Case cases[] = {
      {"toMainMenu", &GamePlayManager::toMainMenu, "MainMenu", 1, 1.0, {}},
      {"toMainMenuWithAd", &GamePlayManager::toMainMenuWithAd, "MainMenu", 1, 1.0,
       {"show interstitial placement 5", "show banner placement 0"}},
      {"gotoLevelSelection", &GamePlayManager::gotoLevelSelection, "LevelSelection", 1, 0.0, {}},
      {"toVehicleSelection", &GamePlayManager::toVehicleSelection, "CharacterSelection", 0, 0.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    begin(2);
    gpm().GameOver();
    ads.clearRequests();
    (gpm().*c.op)();
    // Clicks and requests are read before the step, because the step replaces the scene and
    // "/Click" goes with it.
    EXPECT_EQ(w.get<AudioSource>("/Click").playCount(), c.clicks);
    EXPECT_EQ(ads.requests(), c.ads);
    w.step();
    EXPECT_EQ(w.engine().activeSceneName(), c.scene);
    EXPECT_EQ(timeScale(), c.timeScaleAfter);
    EXPECT_EQ(GameConstants::activeLevel, 2);
  }
}

}  // namespace
}  // namespace snow::test
