// The shipped menu scenes, driven through their own buttons: each loads and
// runs without an error line, and the controls reach the behaviours they
// are meant to.
#include <gtest/gtest.h>

#include <string>

#include "menus/BgSoundController.h"
#include "menus/LevelSelection.h"
#include "platform/Audio.h"
#include "platform/Ui.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"
#include "unit/menus/RecordingAds.h"

namespace snow::test {
namespace {

// Returns what the button's click reports, so a test can tell an accepted press from a refused
// one: the locked Level4 tile gives false. Presses that a later step depends on are wrapped in
// ASSERT_TRUE, which ends the test at once if the click is refused.
bool press(TestWorld& w, const std::string& path) { return w.get<Button>(path).click(); }

TEST(MenuScenesTest, EachMenuSceneLoadsAndRunsWithoutErrors) {
  for (const char* name : {"MainMenu", "LevelSelection", "CharacterSelection", "VehicleSelection"}) {
    SCOPED_TRACE(name);
    // Each pass builds its own recorder and world, so log lines from one scene are not counted
    // against the next. The recorder is declared first and therefore destroyed last, after the
    // world.
    RecordingAds ads;
    TestWorld w;
    ASSERT_NO_THROW(w.loadShipped(name));
    w.run(10.0);
    EXPECT_EQ(w.engine().activeSceneName(), name);
    // With a start position of 0, rfind can match only at index 0, which makes this a prefix
    // check. "error: x" gives 0 and fails, while "an error: x" gives npos and passes.
    for (const auto& line : w.log().lines()) EXPECT_NE(line.rfind("error: ", 0), 0u) << line;
  }
}

TEST(MenuScenesTest, MainMenuConsentThenBackKeyThenExit) {
  RecordingAds ads;
  TestWorld w;
  w.loadShipped("MainMenu");
  w.step();
  EXPECT_TRUE(w.at("/Canvas/PrivacyPanel").activeSelf());
  // With the consent panel still open, the back key must not bring up the exit panel. The same key
  // press after consent does.
  w.engine().input().setBackReleased(true);
  w.step();
  EXPECT_FALSE(w.at("/Canvas/ExitPanel").activeSelf());

  ASSERT_TRUE(press(w, "/Canvas/PrivacyPanel/PolicyBtn"));
  EXPECT_EQ(w.system().opened, (std::vector<std::string>{SNOWFIRE_PRIVACY_POLICY_LINK}));
  ASSERT_TRUE(press(w, "/Canvas/PrivacyPanel/AcceptBtn"));
  EXPECT_FALSE(w.at("/Canvas/PrivacyPanel").activeSelf());
  w.run(1.0);
  // The list is compared whole and was not cleared earlier, so this also shows that no ad call was
  // recorded before consent was given, and that init comes before the banner.
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"init true", "banner 0"}));

  w.engine().input().setBackReleased(true);
  w.step();
  EXPECT_TRUE(w.at("/Canvas/ExitPanel").activeSelf());
  ASSERT_TRUE(press(w, "/Canvas/ExitPanel/NoBtn"));
  EXPECT_FALSE(w.at("/Canvas/ExitPanel").activeSelf());
  w.engine().input().setBackReleased(true);
  w.step();
  ASSERT_TRUE(press(w, "/Canvas/ExitPanel/YesBtn"));
  EXPECT_TRUE(w.system().quitCalled);
}

TEST(MenuScenesTest, MainMenuLinksAndMusicAcrossTheMenus) {
  RecordingAds ads;
  TestWorld w;
  w.loadShipped("MainMenu");
  w.step();
  for (const char* b : {"RateUsBtn", "MarketingBtn", "MoreAppsBtn"}) ASSERT_TRUE(press(w, std::string("/Canvas/") + b));
  EXPECT_EQ(w.system().opened, (std::vector<std::string>{GameConstants::rateUsLink, GameConstants::marketingLink,
                                                         GameConstants::moreAppsLink}));
  // The pointer is kept to identify this exact object after two scene changes.
  SceneObject* music = w.engine().findWithTag("Music");
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(press(w, "/Canvas/PlayBtn"));
  w.step();
  EXPECT_EQ(w.engine().activeSceneName(), "LevelSelection");
  ASSERT_TRUE(press(w, "/Canvas/BackBtn"));
  w.step();
  EXPECT_EQ(w.engine().activeSceneName(), "MainMenu");
  // Coming back to MainMenu must leave one Music object, the same one as before. A second copy
  // created by the reload would make the list longer.
  EXPECT_EQ(w.engine().findAllWithTag("Music"), (std::vector<SceneObject*>{music}));
  // A count of 1 means that the music played on through both scene changes instead of starting
  // again.
  EXPECT_EQ(music->getComponent<AudioSource>()->playCount(), 1);
}

TEST(MenuScenesTest, LevelSelectionLocksAndPlayButton) {
  RecordingAds ads;
  TestWorld w;
  w.engine().addSceneSource("GamePlay", R"({"objects": [{"name": "Level"}]})");
  // Set before the scene loads, so the tiles are built from it. With 3, levels 1 to 3 are
  // interactable and 4 to 8 show their lock.
  w.settings().values["unlockedLevels"] = 3;
  w.loadShipped("LevelSelection");
  w.step();
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    std::string path = "/Canvas/Level" + std::to_string(n);
    EXPECT_EQ(w.get<Button>(path).interactable(), n <= 3);
    EXPECT_EQ(w.at(path + "/Lock").activeSelf(), n > 3);
  }
  EXPECT_FALSE(press(w, "/Canvas/Level4"));
  // A tap on a locked tile lands on its lock, which says what opens it; an
  // open tile has no lock to tap.
  EXPECT_FALSE(w.at("/Canvas/LockedNote").activeInHierarchy());
  ASSERT_TRUE(press(w, "/Canvas/Level4/Lock/Tap"));
  EXPECT_TRUE(w.at("/Canvas/LockedNote").activeInHierarchy());
  EXPECT_EQ(w.get<Text>("/Canvas/LockedNote").text(), "Level 4 is locked: complete level 3 to unlock it.");
  EXPECT_FALSE(w.at("/Canvas/Level2/Lock/Tap").activeInHierarchy());
  // The note is up right after the tap and must be gone by itself 3.1 seconds later, with no
  // further press.
  w.run(3.1);
  EXPECT_FALSE(w.at("/Canvas/LockedNote").activeInHierarchy());
  // The chosen tile, and only it, shows its highlight.
  for (int chosen : {3, 2}) {
    ASSERT_TRUE(press(w, "/Canvas/Level" + std::to_string(chosen)));
    for (int n = 1; n <= 8; ++n)
      EXPECT_EQ(w.at("/Canvas/Level" + std::to_string(n) + "/Chosen").activeSelf(), n == chosen) << n;
  }
  EXPECT_EQ(GameConstants::activeLevel, 2);
  ASSERT_TRUE(press(w, "/Canvas/PlayBtn"));
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"native 8 /Canvas/Loading/NativeAd"}));
  // Play first shows an ad on the loading panel, and the scene change follows after a delay, so
  // the world runs 3.05 seconds before the scene name is read.
  w.run(3.05);
  EXPECT_EQ(w.engine().activeSceneName(), "GamePlay");
}

TEST(MenuScenesTest, CharacterAndVehicleSelectionsWriteTheChoice) {
  RecordingAds ads;
  TestWorld w;
  w.loadShipped("CharacterSelection");
  w.step();
  ASSERT_TRUE(press(w, "/Canvas/NextBtn"));
  EXPECT_TRUE(w.at("/Stage/Character2").activeSelf());
  EXPECT_TRUE(w.at("/Canvas/UnlockBtn").activeSelf());
  ASSERT_TRUE(press(w, "/Canvas/UnlockBtn"));
  ASSERT_TRUE(press(w, "/Canvas/ConfirmationPanel/UnlockNowBtn"));
  // The key's number is one below the character's: unlocking character 2 stores 1 under "car1".
  EXPECT_EQ(w.settings().flushed.at("car1"), 1);
  ASSERT_TRUE(press(w, "/Canvas/SelectBtn"));
  EXPECT_EQ(GameConstants::activeCharacter, 2);
  w.step();
  EXPECT_EQ(w.engine().activeSceneName(), "LevelSelection");

  w.loadShipped("VehicleSelection");
  w.step(2);
  EXPECT_EQ(w.get<Text>("/Canvas/CarName").text(), "HunchBack Coupe");
  ASSERT_TRUE(press(w, "/Canvas/NextBtn"));
  w.step();
  EXPECT_EQ(w.get<Text>("/Canvas/CarName").text(), "Luxury Saloon");
  ASSERT_TRUE(press(w, "/Canvas/SelectBtn"));
  // Both selection screens write to the same activeCharacter, so the vehicle choice replaces the 2
  // left by the character screen.
  EXPECT_EQ(GameConstants::activeCharacter, 1);
}

TEST(MenuScenesTest, EveryLevelButtonPassesItsOwnNumberAndCarriesItsLock) {
  RecordingAds ads;
  TestWorld w;
  // A value above the eight tiles must simply open all of them.
  w.settings().values["unlockedLevels"] = 9;
  w.loadShipped("LevelSelection");
  w.step();
  const auto& locks = w.get<LevelSelection>("/Selection").locks;
  // Fatal on purpose, because the loop below indexes locks up to 7.
  ASSERT_EQ(locks.size(), 8u);
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    std::string button = "/Canvas/Level" + std::to_string(n);
    EXPECT_EQ(locks[n - 1], &w.at(button + "/Lock"));
    EXPECT_FALSE(locks[n - 1]->activeSelf());
    // Cleared before each press, so a button that writes nothing cannot pass on a number left from
    // earlier.
    GameConstants::activeLevel = 0;
    ASSERT_TRUE(press(w, button));
    EXPECT_EQ(GameConstants::activeLevel, n);
  }
}

TEST(MenuScenesTest, SceneButtonsReachTheirScenes) {
  struct Case {
    const char* from;
    const char* button;
    const char* to;
  };
  const Case cases[] = {
      {"MainMenu", "/Canvas/CharactersBtn", "CharacterSelection"},
      {"MainMenu", "/Canvas/VehiclesBtn", "VehicleSelection"},
      {"MainMenu", "/Canvas/PlayBtn", "LevelSelection"},
      {"LevelSelection", "/Canvas/CharactersBtn", "CharacterSelection"},
      {"LevelSelection", "/Canvas/VehiclesBtn", "VehicleSelection"},
      {"LevelSelection", "/Canvas/BackBtn", "MainMenu"},
      {"CharacterSelection", "/Canvas/BackBtn", "MainMenu"},
      {"CharacterSelection", "/Canvas/SelectBtn", "LevelSelection"},
      {"VehicleSelection", "/Canvas/BackBtn", "MainMenu"},
      {"VehicleSelection", "/Canvas/SelectBtn", "LevelSelection"},
  };
  // Every row starts in a fresh world, so the rows do not depend on each other's order.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.button);
    RecordingAds ads;
    TestWorld w;
    w.loadShipped(c.from);
    w.step();
    ASSERT_TRUE(press(w, c.button));
    w.step();
    EXPECT_EQ(w.engine().activeSceneName(), c.to);
  }
}

TEST(MenuScenesTest, MainMenuPrivacyButtonsOpenAndCloseThePanel) {
  RecordingAds ads;
  TestWorld w;
  // Consent already stored before loading keeps the panel closed at start.
  w.settings().values["privacy"] = 1;
  w.loadShipped("MainMenu");
  w.step();
  EXPECT_FALSE(w.at("/Canvas/PrivacyPanel").activeSelf());
  ASSERT_TRUE(press(w, "/Canvas/PrivacyBtn"));
  EXPECT_TRUE(w.at("/Canvas/PrivacyPanel").activeSelf());
  // The flag runs opposite to the panel: false while it is open, true once it is closed.
  EXPECT_FALSE(GameConstants::policyPanelOn);
  ASSERT_TRUE(press(w, "/Canvas/PrivacyPanel/CloseBtn"));
  EXPECT_FALSE(w.at("/Canvas/PrivacyPanel").activeSelf());
  EXPECT_TRUE(GameConstants::policyPanelOn);
  ASSERT_TRUE(press(w, "/Canvas/PrivacyBtn"));
  // Drops the calls made so far, so the comparison below sees only what declining causes.
  ads.calls.clear();
  ASSERT_TRUE(press(w, "/Canvas/PrivacyPanel/DeclineBtn"));
  EXPECT_FALSE(w.at("/Canvas/PrivacyPanel").activeSelf());
  // Declining still initialises the ads and asks for a banner, but passes false where accepting
  // passes true.
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"init false", "banner 0"}));
}

TEST(MenuScenesTest, CharacterSelectionBrowsingAndPanelButtons) {
  RecordingAds ads;
  TestWorld w;
  w.loadShipped("CharacterSelection");
  w.step();
  // Gives one digit per character in order, 1 for active. With only Character3 active the result
  // is "0010".
  auto shown = [&] {
    std::string s;
    for (int i = 1; i <= 4; ++i) s += w.at("/Stage/Character" + std::to_string(i)).activeSelf() ? '1' : '0';
    return s;
  };
  struct Case {
    const char* browse;  // pressed before the unlock control
    const char* display;
    const char* panel;
  };
  // The rows share one world and must stay in this order, since each press continues from the
  // last: from character 1, previous leads to 4, then 3, then 2.
  const Case cases[] = {
      {"/Canvas/PrevBtn", "0000", "/Canvas/CompletionPanel2"},
      {"/Canvas/PrevBtn", "0010", "/Canvas/CompletionPanel"},
      {"/Canvas/PrevBtn", "0100", "/Canvas/ConfirmationPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    ASSERT_TRUE(press(w, c.browse));
    EXPECT_EQ(shown(), c.display);
    EXPECT_TRUE(w.at("/Canvas/Lock").activeSelf());
    EXPECT_FALSE(w.at("/Canvas/SelectBtn").activeSelf());
    ASSERT_TRUE(press(w, "/Canvas/UnlockBtn"));
    EXPECT_TRUE(w.at(c.panel).activeSelf());
    // The lock is hidden while a panel is open and must return when the panel closes without an
    // unlock.
    EXPECT_FALSE(w.at("/Canvas/Lock").activeSelf());
    ASSERT_TRUE(press(w, std::string(c.panel) + "/CloseBtn"));
    EXPECT_FALSE(w.at(c.panel).activeSelf());
    EXPECT_TRUE(w.at("/Canvas/Lock").activeSelf());
  }
  // The loop ended on character 2, so three presses go to 3, 4 and back to 1.
  ASSERT_TRUE(press(w, "/Canvas/NextBtn"));
  ASSERT_TRUE(press(w, "/Canvas/NextBtn"));
  ASSERT_TRUE(press(w, "/Canvas/NextBtn"));
  EXPECT_EQ(shown(), "1000") << "next from 4 wraps to 1";
  EXPECT_TRUE(w.settings().values.empty()) << "closing the panels stores nothing";
}

TEST(MenuScenesTest, VehicleSelectionPreviousStopsAtTheFirstCar) {
  RecordingAds ads;
  TestWorld w;
  w.loadShipped("VehicleSelection");
  w.step();
  ASSERT_TRUE(press(w, "/Canvas/PrevBtn"));
  w.step();
  EXPECT_EQ(w.get<Text>("/Canvas/CarName").text(), "Luxury Saloon");
  // The car model has to change together with the name: LargeCar goes with Luxury Saloon, SmallCar
  // with HunchBack Coupe.
  EXPECT_TRUE(w.at("/LargeCar").activeSelf());
  EXPECT_FALSE(w.at("/SmallCar").activeSelf());
  ASSERT_TRUE(press(w, "/Canvas/NextBtn"));
  w.step();
  EXPECT_EQ(w.get<Text>("/Canvas/CarName").text(), "HunchBack Coupe");
  EXPECT_FALSE(w.at("/LargeCar").activeSelf());
  EXPECT_TRUE(w.at("/SmallCar").activeSelf());
  // Sets a known value first, so that a different number written by the back button would show.
  GameConstants::activeCharacter = 1;
  ASSERT_TRUE(press(w, "/Canvas/BackBtn"));
  EXPECT_EQ(GameConstants::activeCharacter, 1) << "going back writes no choice";
}

}  // namespace
}  // namespace snow::test
