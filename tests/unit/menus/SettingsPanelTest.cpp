// The settings screen of the shipped scenes: opened from the main menu and
// from the pause panel, each row's buttons step its setting, every change
// is stored under the new keys and flushed at once, and a store loads back
// as it was saved; an old save without the keys (or with damaged values)
// plays as the game always did.
#include <gtest/gtest.h>

#include "platform/SettingsStoreNull.h"
#include "platform/PlayerSettings.h"
#include "platform/Ui.h"
#include "platform/VehicleControls.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// PlayerSettings and VehicleControls keep their values in static members that outlive a TestWorld,
// so they are reset around each test; otherwise a choice such as Low quality could leak into the
// next one. The tests build their own worlds and pass them to the helpers.
class SettingsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConstants::resetForNewRun();
    PlayerSettings::reset();
  }
  void TearDown() override {
    PlayerSettings::reset();
    // The tilt test raises this flag; it is lowered here so that later tests find it down.
    VehicleControls::tiltAvailable = false;
  }
  // A refused press ends only this helper, as ASSERT_TRUE returns from the function it stands in;
  // the calling test carries on with the failure recorded.
  static void press(TestWorld& w, const std::string& path) { ASSERT_TRUE(w.get<Button>(path).click()) << path; }
  static std::string shown(TestWorld& w, const std::string& path) { return w.get<Text>(path).text(); }
};

TEST_F(SettingsPanelTest, TheMainMenusSettingsStepEveryChoiceAndStoreItUnderItsKey) {
  TestWorld w;
  // Consent is stored beforehand, so the menu comes up without the privacy panel.
  w.settings().setInt(GameConstants::privacy, 1);
  w.loadShipped("MainMenu");
  w.step(2);
  const std::string card = "/Canvas/SettingsPanel";
  EXPECT_FALSE(w.at(card).activeSelf());
  press(w, "/Canvas/SettingsBtn");
  w.step();
  ASSERT_TRUE(w.at(card).activeInHierarchy());
  EXPECT_EQ(shown(w, card + "/MusicValue"), "100 %");
  EXPECT_EQ(shown(w, card + "/ResolutionValue"), "100 %");

  struct Step {
    std::string button;
    std::string value;  // the row's text after the press
    std::string key;
    int stored;
  };
  // The rows are pressed in this order on one screen and build on each other: the three
  // ResolutionUp presses go from 100 % to 75 % and 50 %, then to Auto, which is stored as 0.
  const Step steps[] = {
      {"MusicDown", "90 %", PlayerSettings::musicVolumeKey, 90},
      {"MusicUp", "100 %", PlayerSettings::musicVolumeKey, 100},
      {"MusicUp", "100 %", PlayerSettings::musicVolumeKey, 100},  // at the top it stays
      {"EffectsDown", "90 %", PlayerSettings::effectsVolumeKey, 90},
      {"QualityUp", "Low", PlayerSettings::qualityKey, 1},
      {"ResolutionUp", "75 %", PlayerSettings::resolutionScaleKey, 75},
      {"ResolutionUp", "50 %", PlayerSettings::resolutionScaleKey, 50},
      {"ResolutionUp", "Auto", PlayerSettings::resolutionScaleKey, 0},  // round the cycle
      {"SteeringUp", "Arrows", PlayerSettings::steeringKey, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.button);
    // Cuts Up (two letters) or Down (four) off the button's name, told apart by the last letter:
    // MusicUp ends in p and gives Music, EffectsDown gives Effects, and the text read below is
    // then EffectsValue.
    std::string row = s.button.substr(0, s.button.size() - (s.button.back() == 'p' ? 2 : 4));
    // Taken anew for each press, as every one must flush, even the MusicUp that leaves 100
    // unchanged.
    int flushes = w.settings().flushes;
    press(w, card + "/" + s.button);
    EXPECT_EQ(shown(w, card + "/" + row + "Value"), s.value);
    // The default of -1 is stored by no step, so a key that was never written cannot pass for the
    // 0 of Auto.
    EXPECT_EQ(w.settings().getInt(s.key, -1), s.stored);
    // Written at once: a page reloaded with the screen open keeps it.
    EXPECT_GT(w.settings().flushes, flushes);
  }
  // The choices must be in force in the running game as well, not only in the store.
  EXPECT_TRUE(PlayerSettings::lowQuality);
  EXPECT_EQ(PlayerSettings::resolutionScale, 0);
  EXPECT_FALSE(VehicleControls::wheelSteering);
  int flushes = w.settings().flushes;
  press(w, card + "/CloseBtn");
  w.step();
  EXPECT_FALSE(w.at(card).activeSelf());
  EXPECT_GT(w.settings().flushes, flushes);

  // The next start loads what this one stored.
  SettingsStoreNull next;
  // The keys are spelled out here and not taken from the constants. If the text of a constant
  // changed, its value would not be found under the old name, just as in an existing save.
  for (const char* key : {"musicVolume", "effectsVolume", "quality", "resolutionScale", "steering"})
    next.setInt(key, w.settings().getInt(key));
  // Clears the static values between saving and loading, so that the 90 and the Low below can come
  // only from the store.
  PlayerSettings::reset();
  PlayerSettings::load(next);
  EXPECT_EQ(PlayerSettings::musicVolume, 100);
  EXPECT_EQ(PlayerSettings::effectsVolume, 90);
  EXPECT_TRUE(PlayerSettings::lowQuality);
  EXPECT_EQ(PlayerSettings::resolutionScale, 0);
  EXPECT_FALSE(VehicleControls::wheelSteering);
}

TEST_F(SettingsPanelTest, ThePausePanelOpensTheSameScreenOverTheGame) {
  TestWorld w;
  w.loadShipped("GamePlay");
  w.step(2);
  const std::string card = "/SettingsScreen/SettingsPanel";
  EXPECT_FALSE(w.at(card).activeSelf());
  w.at("/PausePanel").setActive(true);
  press(w, "/PausePanel/SettingsBtn");
  w.step();
  ASSERT_TRUE(w.at(card).activeInHierarchy());
  // Down from the starting quality gives Low, stored as 1, just as QualityUp does in the main
  // menu, so the row goes round in both directions.
  press(w, card + "/QualityDown");
  EXPECT_EQ(shown(w, card + "/QualityValue"), "Low");
  EXPECT_EQ(w.settings().getInt(PlayerSettings::qualityKey, -1), 1);
  press(w, card + "/CloseBtn");
  w.step();
  EXPECT_FALSE(w.at(card).activeSelf());
  EXPECT_TRUE(w.at("/PausePanel").activeSelf()) << "closing the settings goes back to the pause panel";
}

TEST_F(SettingsPanelTest, WhereThePhoneReportsItsTiltTheSteeringRowCyclesThroughTiltToo) {
  VehicleControls::tiltAvailable = true;
  TestWorld w;
  w.settings().setInt(GameConstants::privacy, 1);
  w.loadShipped("MainMenu");
  w.step(2);
  const std::string card = "/Canvas/SettingsPanel";
  press(w, "/Canvas/SettingsBtn");
  // Three presses from the starting wheel go once round the cycle. The underscore keeps the loop
  // variable from hiding the helper shown(), which is called inside the loop.
  for (const char* shown_ : {"Arrows", "Tilt", "Wheel"}) {
    press(w, card + "/SteeringUp");
    EXPECT_EQ(shown(w, card + "/SteeringValue"), shown_);
  }
  // From Wheel the row steps back round the cycle to Tilt, which is stored as 2.
  press(w, card + "/SteeringDown");
  EXPECT_EQ(shown(w, card + "/SteeringValue"), "Tilt");
  EXPECT_TRUE(VehicleControls::tiltSteering);
  EXPECT_FALSE(VehicleControls::wheelSteering);
  EXPECT_EQ(w.settings().getInt(PlayerSettings::steeringKey, -1), 2);
  // Stored, it comes back at the next start.
  SettingsStoreNull next;
  next.setInt(PlayerSettings::steeringKey, 2);
  PlayerSettings::reset();
  PlayerSettings::load(next);
  EXPECT_TRUE(VehicleControls::tiltSteering);
}

TEST_F(SettingsPanelTest, AnOldSaveWithoutTheKeysOrWithBadValuesPlaysAsBefore) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> values;
  };
  // A value out of range falls back to the default and is not clamped: -5 gives an effects volume
  // of 100, not 0, and a scale of 60 gives 100, not the nearby 50.
  const Case cases[] = {
      {"an old save", {{"unlockedLevels", 4}, {"privacy", 1}}},
      {"values out of range",
       {{"musicVolume", 140}, {"effectsVolume", -5}, {"quality", 7}, {"resolutionScale", 60}, {"steering", 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsStoreNull store;
    for (const auto& [key, value] : c.values) store.setInt(key, value);
    // These two start away from their defaults, so load() itself must restore them, even from a
    // store without their keys.
    PlayerSettings::musicVolume = 10;
    VehicleControls::wheelSteering = false;
    PlayerSettings::load(store);
    EXPECT_EQ(PlayerSettings::musicVolume, 100);
    EXPECT_EQ(PlayerSettings::effectsVolume, 100);
    EXPECT_FALSE(PlayerSettings::lowQuality);
    EXPECT_EQ(PlayerSettings::resolutionScale, 100);
    EXPECT_TRUE(VehicleControls::wheelSteering);
    // Matters for the old save, the case with two values: its store must still have no quality key
    // after the load.
    EXPECT_FALSE(store.hasKey(PlayerSettings::qualityKey) && c.values.size() == 2) << "loading writes nothing";
  }
}

}  // namespace
}  // namespace snow::test
