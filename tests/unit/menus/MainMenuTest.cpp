/*
 * Checks the main menu together with two behaviours from its scene: the privacy panel, whose
 * answer decides whether the back key opens the exit screen, and the music object, which outlives
 * scene loads. Tests load a small JSON scene, drive it by releasing the back key or calling
 * methods, and read the result from the panels, the settings, the recorded ad calls or the active
 * scene. GameConstants and the settings outlive a scene load, so the tables reset the state that
 * their cases depend on.
 */
#include <gtest/gtest.h>

#include <functional>

#include "menus/BgSoundController.h"
#include "menus/MainMenu.h"
#include "menus/PrivacyPolicy.h"
#include "platform/Audio.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"
#include "unit/menus/RecordingAds.h"

namespace snow::test {
namespace {

// The main menu as the shipped scene wires it, cut down to what the
// behaviours touch.
const char* kMenu = R"({
  "objects": [
    {"name": "Menu", "components": [
      {"type": "AudioSource", "clip": "click"},
      {"type": "MainMenu", "btnSound": "/Menu", "exitPanel": "/Canvas/ExitPanel"},
      {"type": "PrivacyPolicy", "privacyPanel": "/Canvas/PrivacyPanel"}]},
    {"name": "Canvas", "children": [
      {"name": "ExitPanel", "active": false, "components": [{"type": "Panel"}]},
      {"name": "PrivacyPanel", "components": [{"type": "Panel"}]}]},
    {"name": "Music", "tag": "Music", "components": [
      {"type": "AudioSource", "clip": "menu_music", "loop": true, "playOnAwake": true},
      {"type": "BgSoundController"}]}
  ]})";

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* scene : {"CharacterSelection", "LevelSelection", "VehicleSelection", "Other"})
      w.engine().addSceneSource(scene, R"({"objects": [{"name": "Placeholder"}]})");
    w.engine().addSceneSource("MainMenu", kMenu);
  }
  void openMenu() {
    w.engine().loadSceneNow("MainMenu");
    w.step();
  }
  MainMenu& menu() { return w.get<MainMenu>("/Menu"); }
  PrivacyPolicy& policy() { return w.get<PrivacyPolicy>("/Menu"); }
  bool exitShown() { return w.at("/Canvas/ExitPanel").activeSelf(); }
  // The release is only noted as input; the menu reacts to it in the step that follows.
  void releaseBack() {
    w.engine().input().setBackReleased(true);
    w.step();
  }

  TestWorld w;
  RecordingAds ads;
};

TEST_F(MainMenuTest, BackKeyOpensTheExitScreenOnlyOnceConsentIsGiven) {
  struct Case {
    const char* name;
    bool storedAcceptance;
    // What the player does between the scene's start and the back key. An empty function leaves
    // the panel as the start left it.
    std::function<void(PrivacyPolicy&)> answer;
    bool opens;
  };
  const Case cases[] = {
      {"unanswered panel", false, [](PrivacyPolicy&) {}, false},
      {"accepted in this run", false, [](PrivacyPolicy& p) { p.acceptPolicy(); }, true},
      {"acceptance stored by an earlier run", true, [](PrivacyPolicy&) {}, true},
      {"declined in this run", false, [](PrivacyPolicy& p) { p.declinePolicy(); }, false},
      {"stored, then the panel opened again", true, [](PrivacyPolicy& p) { p.togglePrivacyPanel(true); }, false},
      {"panel opened again and closed", true,
       [](PrivacyPolicy& p) {
         p.togglePrivacyPanel(true);
         p.togglePrivacyPanel(false);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Consent is held both in static state and in the settings, so both are reset; otherwise an
    // acceptance could carry over into a later case such as the declined one.
    GameConstants::resetForNewRun();
    w.settings().values.clear();
    if (c.storedAcceptance) w.settings().values["privacy"] = 1;
    openMenu();
    c.answer(policy());
    // Starting with consent or answering the panel makes ad calls of its own. They are dropped
    // here, so that the list holds only what the back key causes.
    ads.calls.clear();
    releaseBack();
    EXPECT_EQ(exitShown(), c.opens);
    EXPECT_EQ(ads.count("interstitial 6"), c.opens ? 1u : 0u);
  }
}

TEST_F(MainMenuTest, BackKeyRequestsTheExitInterstitialBeforeShowingTheScreenAndAgainWhileItIsUp) {
  w.settings().values["privacy"] = 1;
  openMenu();
  std::vector<bool> shownAtRequest;
  // Called before the menu goes on, so it notes whether the exit screen was already up at each
  // request: not at the first release, but at the second. The filter leaves out other ad lines,
  // such as a banner.
  ads.hook = [&](const std::string& line) {
    if (line == "interstitial 6") shownAtRequest.push_back(exitShown());
  };
  releaseBack();
  releaseBack();
  EXPECT_EQ(shownAtRequest, (std::vector<bool>{false, true}));
  EXPECT_TRUE(exitShown());
  menu().NoResumePlay();
  EXPECT_FALSE(exitShown());
  EXPECT_FALSE(w.system().quitCalled);
  menu().YesExit();
  EXPECT_TRUE(w.system().quitCalled);
}

TEST_F(MainMenuTest, StartCreatesUnlockedLevelsOnceWithoutOverwritingOrFlushing) {
  struct Case {
    const char* name;
    bool present;
    int stored;
    int expected;
  };
  const Case cases[] = {{"first launch", false, 0, 1}, {"progress of 5", true, 5, 5}, {"stored 1", true, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.settings().values.clear();
    w.settings().flushes = 0;
    if (c.present) w.settings().values["unlockedLevels"] = c.stored;
    openMenu();
    // Must come before the lookup with [] below, which would itself insert a missing key.
    ASSERT_TRUE(w.settings().hasKey("unlockedLevels"));
    EXPECT_EQ(w.settings().values["unlockedLevels"], c.expected);
    // No acceptance is stored in these cases, so the privacy behaviour has nothing to flush
    // either, and the count must stay at zero.
    EXPECT_EQ(w.settings().flushes, 0);
  }
}

TEST_F(MainMenuTest, ReturningFromAFrozenLevelRunsTheMenuAtTimeScaleOne) {
  w.engine().clock().setTimeScale(0.0);
  openMenu();
  EXPECT_EQ(w.engine().clock().timeScale(), 1.0);
}

TEST_F(MainMenuTest, NavigationPlaysTheClickRequestsThePlayInterstitialThenLoadsTheScene) {
  struct Case {
    void (MainMenu::*op)();
    const char* scene;
  };
  const Case cases[] = {{&MainMenu::toCharacterSelection, "CharacterSelection"},
                        {&MainMenu::toLevelSelection, "LevelSelection"},
                        {&MainMenu::toVehicleSelection, "VehicleSelection"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    openMenu();
    ads.calls.clear();
    AudioSource& click = w.get<AudioSource>("/Menu");
    int clicksBefore = click.playCount();
    // Starts at a value that no play count has, so a request that never comes fails the comparison
    // as well.
    int clicksAtRequest = -1;
    ads.hook = [&](const std::string&) { clicksAtRequest = click.playCount(); };
    (menu().*c.op)();
    // The hook refers to locals of this pass of the loop, so it is removed before they go out of
    // scope.
    ads.hook = nullptr;
    // The click had already been counted when the ad was requested: sound first, then the ad, then
    // the load, which the next step carries out.
    EXPECT_EQ(clicksAtRequest, clicksBefore + 1);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"interstitial 1"}));
    w.step();
    EXPECT_EQ(w.engine().activeSceneName(), c.scene);
  }
}

TEST_F(MainMenuTest, LinksOpenTheBuildAddressesThroughTheSystemAfterTheClick) {
  struct Case {
    void (MainMenu::*op)();
    std::string address;
  };
  const Case cases[] = {{&MainMenu::RateUs, GameConstants::rateUsLink},
                        {&MainMenu::Marketing, GameConstants::marketingLink},
                        {&MainMenu::MoreApps, GameConstants::moreAppsLink}};
  openMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    w.system().opened.clear();
    // The menu stays loaded through all the links, so clicks are compared with the count before
    // each call instead of a fixed number.
    int clicks = w.get<AudioSource>("/Menu").playCount();
    (menu().*c.op)();
    EXPECT_EQ(w.system().opened, (std::vector<std::string>{c.address}));
    EXPECT_EQ(w.get<AudioSource>("/Menu").playCount(), clicks + 1);
    EXPECT_TRUE(ads.calls.empty()) << "links request no ad";
  }
  // Gives a scene load that a link might have asked for the time to happen; the menu must still be
  // there afterwards.
  w.step();
  EXPECT_EQ(w.engine().activeSceneName(), "MainMenu");
}

TEST_F(MainMenuTest, MusicObjectSurvivesSceneLoadsAndASecondOneIsRemovedBeforeItPlays) {
  openMenu();
  SceneObject* music = w.engine().findWithTag("Music");
  ASSERT_NE(music, nullptr);
  BgSoundController* first = music->getComponent<BgSoundController>();
  EXPECT_EQ(BgSoundController::Instance(), first);
  // The scene's playOnAwake has started the music once. The same total is expected again after the
  // menu is reloaded.
  EXPECT_EQ(w.audio().plays, 1);

  // Other has no music object of its own, so whatever is found under the tag now must be the
  // survivor.
  w.engine().loadSceneNow("Other");
  w.step();
  ASSERT_EQ(w.engine().findAllWithTag("Music"), (std::vector<SceneObject*>{music}));

  w.engine().loadSceneNow("MainMenu");
  // Checked before any step: the second music object is no longer found by its tag as soon as
  // loadSceneNow returns.
  EXPECT_EQ(w.engine().findAllWithTag("Music"), (std::vector<SceneObject*>{music}));
  // Ten steps leave room for a late start of the second music; the total must still be the one
  // play from the first load.
  w.step(10);
  EXPECT_EQ(w.engine().findAllWithTag("Music"), (std::vector<SceneObject*>{music}));
  EXPECT_EQ(BgSoundController::Instance(), first);
  EXPECT_EQ(w.audio().plays, 1) << "the second music object must never start playing";
  EXPECT_EQ(music->getComponent<AudioSource>()->playCount(), 1);
}

TEST_F(MainMenuTest, AMusicObjectCreatedAfterTheSurvivorWasDestroyedTakesItsPlace) {
  openMenu();
  w.engine().destroy(*w.engine().findWithTag("Music"));
  // The destruction has taken effect once this step is over, and Instance() must then be null
  // instead of pointing to the destroyed object.
  w.step();
  EXPECT_EQ(BgSoundController::Instance(), nullptr);
  w.engine().loadSceneNow("MainMenu");
  w.step();
  SceneObject* music = w.engine().findWithTag("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(BgSoundController::Instance(), music->getComponent<BgSoundController>());
  // The replacement must outlive scene loads too: it is still the object found after loading a
  // scene without music.
  w.engine().loadSceneNow("Other");
  EXPECT_EQ(w.engine().findWithTag("Music"), music);
}

}  // namespace
}  // namespace snow::test
