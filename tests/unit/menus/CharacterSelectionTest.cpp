/*
 * Runs the character selection screen in a small JSON scene and checks browsing, locks, unlocking
 * and the two ways out. Each test opens the scene, calls the behaviour's methods as its buttons
 * would, then reads the result from which objects are active, the last log line, the click count
 * and the stored settings. One TestWorld lasts for the whole test, so settings survive a second
 * open(), which stands for a later visit. The chosen character is a static in GameConstants,
 * outside the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/CharacterSelection.h"
#include "platform/Audio.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// `count` display objects (3 or 4), lock icon, select and unlock controls
// and the three unlock panels.
std::string characterScene(int count) {
  // Two lists grow side by side: the display objects themselves and the paths by which the
  // behaviour refers to them. A comma goes before each item but the first, since JSON allows none
  // at the end.
  std::string shows;
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (i) {
      shows += ",";
      list += ",";
    }
    shows += R"({"name": "C)" + std::to_string(i + 1) + R"("})";
    list += "\"/Stage/C" + std::to_string(i + 1) + "\"";
  }
  return R"({"objects": [
    {"name": "Selection", "components": [
      {"type": "AudioSource", "clip": "click"},
      {"type": "CharacterSelection", "btnSound": "/Selection", "characters": [)" +
         list + R"(],
       "lockImg": "/Ui/Lock", "selectBtn": "/Ui/Select", "unlockBtn": "/Ui/Unlock",
       "confirmationPanel": "/Ui/Confirm", "completionPanel": "/Ui/Info3", "completionPanel2": "/Ui/Info4"}]},
    {"name": "Stage", "children": [)" +
         shows + R"(]},
    {"name": "Ui", "children": [
      {"name": "Lock"}, {"name": "Select"}, {"name": "Unlock"},
      {"name": "Confirm", "active": false}, {"name": "Info3", "active": false}, {"name": "Info4", "active": false}]}
  ]})";
}

class CharacterSelectionTest : public ::testing::Test {
 protected:
  void open(int count) {
    w.engine().addSceneSource("CharacterSelection", characterScene(count));
    w.engine().addSceneSource("LevelSelection", R"({"objects": [{"name": "Placeholder"}]})");
    w.engine().addSceneSource("MainMenu", R"({"objects": [{"name": "Placeholder"}]})");
    w.engine().loadSceneNow("CharacterSelection");
    w.step();
  }
  // Looked up on each call, because a second open() loads the scene again and an earlier reference
  // would be stale.
  CharacterSelection& sel() { return w.get<CharacterSelection>("/Selection"); }
  bool on(const std::string& path) { return w.at(path).activeSelf(); }
  // Display objects 1..3 and the lock/select/unlock look, as one string.
  std::string look() {
    // For example "010 lock - unlock" is character two, locked, with no select control. The fourth
    // display object is left out, so character four reads "000".
    std::string s;
    for (int i = 1; i <= 3; ++i) s += on("/Stage/C" + std::to_string(i)) ? '1' : '0';
    s += on("/Ui/Lock") ? " lock" : " -";
    s += on("/Ui/Select") ? " select" : " -";
    s += on("/Ui/Unlock") ? " unlock" : " -";
    return s;
  }

  TestWorld w;
};

TEST_F(CharacterSelectionTest, OpeningShowsCharacterOneUnlockedWithOneClick) {
  GameConstants::activeCharacter = 3;  // an earlier choice is not used
  open(4);
  EXPECT_EQ(sel().currentCharacter, 1);
  EXPECT_EQ(look(), "100 - select -");
  // The opening itself plays one click, which later counts have to include.
  EXPECT_EQ(w.get<AudioSource>("/Selection").playCount(), 1);
  EXPECT_TRUE(w.log().contains("info: next 1"));
}

TEST_F(CharacterSelectionTest, BrowsingWrapsBothWaysOverThreeOrFourCharacters) {
  struct Case {
    int count;
    std::vector<bool> nextSteps;  // true next, false previous
    std::vector<int> expected;
  };
  const Case cases[] = {
      {4, {false, true}, {4, 1}},
      {4, {true, true, true, true}, {2, 3, 4, 1}},
      {3, {false, true}, {3, 1}},
      {3, {true, true, true, false, false}, {2, 3, 1, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Reopening puts each case back at character 1. The last one then goes 2, 3, round to 1, back
    // round to 3, and 2.
    open(c.count);
    std::vector<int> seen;
    for (bool next : c.nextSteps) {
      next ? sel().nextCar() : sel().prevCar();
      seen.push_back(sel().currentCharacter);
      std::string line = std::string("info: ") + (next ? "next " : "prev ") + std::to_string(seen.back());
      EXPECT_EQ(w.log().lines().back(), line);
    }
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(CharacterSelectionTest, ANumberPastFourLogsDefShowsLikeCharacterOneAndKeepsItsNumber) {
  // A fifth display object, active as the scene has it: the behaviour
  // browses to 5 but never switches it.
  open(5);
  struct Step {
    bool next;
    int character;
    const char* line;
    const char* look;
  };
  // The rows are one continuous walk from character 1, not separate cases, so their order matters.
  // With five entries, going back from 1 wraps to 5.
  const Step steps[] = {
      {false, 5, "info: prev def", "100 - select -"},
      {true, 1, "info: next 1", "100 - select -"},
      {false, 5, "info: prev def", "100 - select -"},
      {false, 4, "info: prev 4", "000 lock - unlock"},
      {true, 5, "info: next def", "100 - select -"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.line);
    s.next ? sel().nextCar() : sel().prevCar();
    EXPECT_EQ(sel().currentCharacter, s.character);
    EXPECT_EQ(w.log().lines().back(), s.line);
    EXPECT_EQ(look(), s.look);
    EXPECT_TRUE(on("/Stage/C5"));
  }
  // Its unlock control opens nothing.
  sel().unlockCharacter();
  // The walk ended on character 5, so this is the unlock of a number with no panel of its own.
  EXPECT_FALSE(on("/Ui/Confirm") || on("/Ui/Info3") || on("/Ui/Info4"));
}

TEST_F(CharacterSelectionTest, FreshInstallLocksTwoThreeAndFourAndFourShowsNoDisplayObject) {
  open(4);
  // The last step wraps from four to one, which shows that one is free without any stored flag.
  const std::string expected[] = {"010 lock - unlock", "001 lock - unlock", "000 lock - unlock", "100 - select -"};
  for (const std::string& e : expected) {
    sel().nextCar();
    EXPECT_EQ(look(), e) << "character " << sel().currentCharacter;
  }
}

TEST_F(CharacterSelectionTest, StoredFlagsUnlockTheirCharacter) {
  // The key's number is one below the character's: "car1" is character two and "car3" character
  // four. A stored 0 counts as locked, like a missing key.
  w.settings().values = {{"car1", 1}, {"car2", 0}, {"car3", 1}};
  open(4);
  sel().nextCar();
  EXPECT_EQ(look(), "010 - select -");
  sel().nextCar();
  EXPECT_EQ(look(), "001 lock - unlock");
  sel().nextCar();
  EXPECT_EQ(look(), "000 - select -");
}

TEST_F(CharacterSelectionTest, UnlockingCharacterTwoIsStoredAndFlushedAndHoldsOnTheNextVisit) {
  open(4);
  sel().nextCar();
  sel().unlockCharacter();
  EXPECT_TRUE(on("/Ui/Confirm"));
  EXPECT_FALSE(on("/Ui/Lock"));
  // Browsing away and back leaves the panel open.
  sel().nextCar();
  // Also puts character two back as the current one before the unlock is confirmed.
  sel().prevCar();
  EXPECT_TRUE(on("/Ui/Confirm"));
  // This is the confirming step: it stores the flag, closes the panel and refreshes the controls.
  sel().test();
  // Reads the flushed copy rather than the live values, so a flag that was set but not written out
  // would fail.
  EXPECT_EQ(w.settings().flushed.at("car1"), 1);
  EXPECT_FALSE(on("/Ui/Confirm"));
  EXPECT_EQ(look(), "010 - select -");

  // A second visit: the unlocked look must now come from the stored flag.
  open(4);
  sel().nextCar();
  EXPECT_EQ(look(), "010 - select -");
}

TEST_F(CharacterSelectionTest, PanelsOfCharactersThreeAndFourOnlyInform) {
  struct Case {
    int character;
    const char* panel;
    // The two panels are closed by different methods, so each case carries its own.
    void (CharacterSelection::*toggle)(bool);
  };
  const Case cases[] = {{3, "/Ui/Info3", &CharacterSelection::toggleCompletionPanel},
                        {4, "/Ui/Info4", &CharacterSelection::toggleCompletionPanel2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    open(4);
    while (sel().currentCharacter != c.character) sel().nextCar();
    sel().unlockCharacter();
    EXPECT_TRUE(on(c.panel));
    EXPECT_FALSE(on("/Ui/Lock"));
    EXPECT_FALSE(on("/Ui/Confirm"));
    (sel().*c.toggle)(false);
    EXPECT_FALSE(on(c.panel));
    // Drops the three display digits, which differ between the cases. Closing the panel must bring
    // back the lock icon that unlockCharacter() hid.
    EXPECT_EQ(look().substr(3), " lock - unlock");
    EXPECT_TRUE(w.settings().values.empty()) << "nothing is stored";
  }
}

TEST_F(CharacterSelectionTest, UnlockOnCharacterOneDoesNothingAndSelectionWritesTheChoice) {
  open(4);
  sel().unlockCharacter();
  EXPECT_FALSE(on("/Ui/Confirm") || on("/Ui/Info3") || on("/Ui/Info4"));
  sel().nextCar();
  sel().nextCar();
  sel().toLevelSelection();
  EXPECT_EQ(GameConstants::activeCharacter, 3) << "the lock is not checked here; the hidden select control is";
  // The change of scene is checked only after a step has run.
  w.step();
  EXPECT_EQ(w.engine().activeSceneName(), "LevelSelection");
}

TEST_F(CharacterSelectionTest, BackToTheMenuDoesNotWriteTheChoice) {
  open(4);
  sel().nextCar();
  sel().toMainMenu();
  // Character 2 was on show, yet the choice still reads 1.
  EXPECT_EQ(GameConstants::activeCharacter, 1);
  // Three clicks: opening, nextCar() and toMainMenu().
  EXPECT_EQ(w.get<AudioSource>("/Selection").playCount(), 3);
  w.step();
  EXPECT_EQ(w.engine().activeSceneName(), "MainMenu");
}

}  // namespace
}  // namespace snow::test
