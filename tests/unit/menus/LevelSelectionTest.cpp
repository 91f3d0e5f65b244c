/*
 * Checks the level screen in a cut-down scene: which buttons a stored progress value opens, what
 * pressing them does, and how Play leads to GamePlay. The fixture registers stub scenes for the
 * destinations, and open() then loads the screen and steps the world once, so stored values and
 * the time scale must be set before open(). Presses go partly through the buttons wired in the
 * JSON and partly straight to the LevelSelection methods, while RecordingAds lists the ad requests
 * made on the way.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "menus/LevelSelection.h"
#include "platform/Audio.h"
#include "platform/NativeAdView.h"
#include "platform/ObjectRef.h"
#include "platform/Ui.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"
#include "unit/menus/RecordingAds.h"

namespace snow::test {
namespace {

// Eight level buttons, each with its lock icon as a child, as the shipped
// scene has them.
std::string levelScene() {
  std::string buttons;
  std::string locks;
  for (int n = 1; n <= 8; ++n) {
    std::string name = "Level" + std::to_string(n);
    if (n > 1) {
      buttons += ",";
      locks += ",";
    }
    // Each button passes its own number to selectLevel, so Level5 calls it with 5. The comma added
    // above goes before every entry but the first, as JSON allows none after the last.
    buttons += R"({"name": ")" + name + R"(", "components": [{"type": "Button", "onClick": [
        {"target": "/Selection", "type": "LevelSelection", "op": "selectLevel", "arg": )" +
               std::to_string(n) + R"(}]}],
        "children": [{"name": "Lock", "components": [{"type": "Image"}]}]})";
    locks += "\"/Canvas/" + name + "/Lock\"";
  }
  return R"({"objects": [
    {"name": "Selection", "components": [
      {"type": "AudioSource", "clip": "click"},
      {"type": "LevelSelection", "btnSound": "/Selection", "loading": "/Canvas/Loading",
       "selectBtn": "/Canvas/Play", "nativeAd": "/Canvas/Loading/NativeAd", "locks": [)" +
         locks + R"(]}]},
    {"name": "Canvas", "children": [)" +
         buttons + R"(,
      {"name": "Play", "active": false, "components": [{"type": "Button", "onClick": [
        {"target": "/Selection", "type": "LevelSelection", "op": "toGamePlay"}]}]},
      {"name": "Loading", "active": false, "components": [{"type": "Panel"}],
       "children": [{"name": "NativeAd", "components": [{"type": "NativeAdView", "enabled": false}]}]}]}
  ]})";
}

class LevelSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests really load these scenes by name, so each one needs a source; a single object is
    // enough, as no behaviour in them is tested.
    for (const char* scene : {"GamePlay", "CharacterSelection", "VehicleSelection", "MainMenu"})
      w.engine().addSceneSource(scene, R"({"objects": [{"name": "Placeholder"}]})");
    w.engine().addSceneSource("LevelSelection", levelScene());
  }
  void open() {
    w.engine().loadSceneNow("LevelSelection");
    w.step();
  }
  LevelSelection& selection() { return w.get<LevelSelection>("/Selection"); }
  Button& level(int n) { return w.get<Button>("/Canvas/Level" + std::to_string(n)); }
  bool lockShown(int n) { return w.at("/Canvas/Level" + std::to_string(n) + "/Lock").activeSelf(); }

  TestWorld w;
  // Declared after the world, so it is installed once the world exists and uninstalled before the
  // world is destroyed.
  RecordingAds ads;
};

TEST_F(LevelSelectionTest, LevelsUpToTheStoredValueAreOpenAndTheRestLocked) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    // How many levels must be open, counted from level 1. A stored 9 gives 8, because the scene
    // has only eight buttons.
    int open;
  };
  const Case cases[] = {
      {"first run, nothing stored", std::nullopt, 1},
      {"stored 1", 1, 1},
      {"stored 3", 3, 3},
      {"stored 9 after the last level", 9, 8},
      {"stored 11 after level 10", 11, 8},
      // Damaged values: level 1 stays open, nothing else opens, no crash.
      {"damaged 0", 0, 1},
      {"damaged negative", -7, 1},
      {"damaged INT_MIN", INT_MIN, 1},
      {"damaged huge", INT_MAX, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one world, so the store is emptied and the scene loaded anew for each.
    w.settings().values.clear();
    if (c.stored) w.settings().values["unlockedLevels"] = *c.stored;
    open();
    for (int n = 1; n <= 8; ++n) {
      SCOPED_TRACE(n);
      bool isOpen = n <= c.open;
      EXPECT_EQ(level(n).interactable(), isOpen);
      EXPECT_EQ(lockShown(n), !isOpen);
    }
    // Matters for the first run case: the key must still be missing after the screen has started.
    EXPECT_FALSE(w.settings().values.count("unlockedLevels") && !c.stored) << "the selection never writes progress";
  }
}

TEST_F(LevelSelectionTest, LockedButtonsIgnorePressesAndOpenOnesChooseTheirLevel) {
  w.settings().values["unlockedLevels"] = 5;
  open();
  EXPECT_FALSE(w.at("/Canvas/Play").activeSelf());
  // With 5 stored, level 6 is the first locked one: the press is refused and the active level
  // stays at 1.
  EXPECT_FALSE(level(6).click());
  EXPECT_EQ(GameConstants::activeLevel, 1);
  EXPECT_FALSE(w.at("/Canvas/Play").activeSelf());

  AudioSource& click = w.get<AudioSource>("/Selection");
  EXPECT_TRUE(level(2).click());
  EXPECT_TRUE(level(5).click());
  EXPECT_EQ(GameConstants::activeLevel, 5);
  EXPECT_TRUE(w.at("/Canvas/Play").activeSelf());
  EXPECT_EQ(click.playCount(), 2);
  EXPECT_TRUE(ads.calls.empty());
}

TEST_F(LevelSelectionTest, PlayShowsLoadingAndANativeAdAndLoadsGamePlayThreeSecondsLater) {
  // A finished level returns here with the game frozen.
  w.engine().clock().setTimeScale(0.0);
  open();
  EXPECT_EQ(w.engine().clock().timeScale(), 1.0);
  level(1).click();
  NativeAdView& view = w.get<NativeAdView>("/Canvas/Loading/NativeAd");
  bool enabledAtRequest = false;
  // The hook runs inside the ad call, so it records whether the view was already enabled at that
  // moment; a check afterwards could not tell the order.
  ads.hook = [&](const std::string&) { enabledAtRequest = view.enabled(); };
  w.get<Button>("/Canvas/Play").click();
  EXPECT_TRUE(w.at("/Canvas/Loading").activeSelf());
  EXPECT_TRUE(enabledAtRequest);
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"native 8 /Canvas/Loading/NativeAd"}));
  // 2.9 s falls just short of the delay and 2.9 + 0.15 = 3.05 s just past it, so neither check
  // depends on the exact frame.
  w.run(2.9);
  EXPECT_EQ(w.engine().activeSceneName(), "LevelSelection");
  w.run(0.15);
  EXPECT_EQ(w.engine().activeSceneName(), "GamePlay");
}

TEST_F(LevelSelectionTest, PlayPressedTwiceWithinThreeSecondsRequestsTwoAdsAndTheFirstCallLoads) {
  open();
  level(1).click();
  selection().toGamePlay();
  w.run(1.0);
  selection().toGamePlay();
  EXPECT_EQ(ads.count("native 8 /Canvas/Loading/NativeAd"), 2u);
  EXPECT_EQ(w.engine().pendingCalls(), 2u);
  // This is 1.0 + 1.95 = 2.95 s after the first call. The next 0.1 s passes its three seconds,
  // while the second call is not due until 4.0 s.
  w.run(1.95);
  EXPECT_EQ(w.engine().activeSceneName(), "LevelSelection");
  w.run(0.1);
  EXPECT_EQ(w.engine().activeSceneName(), "GamePlay");
  // The second call died with the scene: GamePlay is not loaded again.
  ObjectRef loaded = &w.at("/Placeholder");
  // Runs from 3.05 s to 5.05 s, past the moment the second load was due. A reload would have
  // replaced the placeholder that the reference points to.
  w.run(2.0);
  EXPECT_TRUE(loaded);
}

TEST_F(LevelSelectionTest, NavigationPlaysTheClickAndLoadsWithoutAnAd) {
  struct Case {
    void (LevelSelection::*op)();
    const char* scene;
  };
  const Case cases[] = {{&LevelSelection::toCharacterSelection, "CharacterSelection"},
                        {&LevelSelection::toVehicleSelection, "VehicleSelection"},
                        {&LevelSelection::toMainMenu, "MainMenu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The case before has left this screen, so it is loaded again; its new AudioSource counts from
    // zero.
    open();
    (selection().*c.op)();
    EXPECT_EQ(w.get<AudioSource>("/Selection").playCount(), 1);
    // The scene changes only in this step, which is why /Selection could still be read just above.
    w.step();
    EXPECT_EQ(w.engine().activeSceneName(), c.scene);
  }
  EXPECT_TRUE(ads.calls.empty());
}

}  // namespace
}  // namespace snow::test
