/*
 * Steps through the characters one at a time and switches the select and unlock controls to suit
 * each. nextCar and prevCar move currentCharacter round the list and pass it to show, which picks
 * the display object and reads the stored unlock flag. unlockCharacter opens the panel that
 * belongs to the current number, and test stores the unlock of character 2. toLevelSelection
 * copies the number to GameConstants::activeCharacter before the scene changes, so that later
 * scenes can read it.
 */
#include "menus/CharacterSelection.h"

#include <string>

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/SceneObject.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

void CharacterSelection::describe(TypeBuilder<CharacterSelection>& t) {
  t.field("btnSound", &CharacterSelection::btnSound)
      .field("characters", &CharacterSelection::characters)
      .field("lockImg", &CharacterSelection::lockImg)
      .field("selectBtn", &CharacterSelection::selectBtn)
      .field("unlockBtn", &CharacterSelection::unlockBtn)
      .field("confirmationPanel", &CharacterSelection::confirmationPanel)
      .field("completionPanel", &CharacterSelection::completionPanel)
      .field("completionPanel2", &CharacterSelection::completionPanel2)
      .field("currentCharacter", &CharacterSelection::currentCharacter);
  t.op("nextCar", &CharacterSelection::nextCar)
      .op("prevCar", &CharacterSelection::prevCar)
      .op("unlockCharacter", &CharacterSelection::unlockCharacter)
      .op("toggleConfirmationPanel", &CharacterSelection::toggleConfirmationPanel)
      .op("toggleCompletionPanel", &CharacterSelection::toggleCompletionPanel)
      .op("toggleCompletionPanel2", &CharacterSelection::toggleCompletionPanel2)
      .op("test", &CharacterSelection::test)
      .op("toLevelSelection", &CharacterSelection::toLevelSelection)
      .op("toMainMenu", &CharacterSelection::toMainMenu);
  // Three is the minimum because show switches elements 0 to 2. A fourth element is not switched
  // there, but it lengthens the cycle so that character 4 can be reached.
  t.check([](const CharacterSelection& c) {
    if (c.characters.size() < 3) return std::string("field characters: needs at least three display objects");
    for (size_t i = 0; i < c.characters.size(); ++i)
      if (!c.characters[i]) return "field characters: element " + std::to_string(i) + " is null";
    return std::string();
  });
}

void CharacterSelection::start() {
  // The complete panel's garage button comes here with the game frozen; the
  // turntables and sirens run on game time.
  world().clock().setTimeScale(1.0);
  // From 0 this shows character 1, with one click, whatever was chosen before.
  nextCar();
}

void CharacterSelection::click() {
  if (btnSound) btnSound->play();
}

void CharacterSelection::nextCar() {
  click();
  ++currentCharacter;
  // Numbers run from 1 to the list length: with four elements, 4 steps to 5 and wraps to 1; with
  // three, the wrap comes after 3.
  if (currentCharacter > static_cast<int>(characters.size())) currentCharacter = 1;
  show("next", currentCharacter);
}

void CharacterSelection::prevCar() {
  click();
  --currentCharacter;
  // Stepping back from 1 gives 0, which becomes the last number. This counts on start having
  // already moved the number off its initial 0.
  if (currentCharacter == 0) currentCharacter = static_cast<int>(characters.size());
  show("prev", currentCharacter);
}

void CharacterSelection::setUnlockedLook(bool unlocked) {
  if (lockImg) lockImg->setActive(!unlocked);
  if (selectBtn) selectBtn->setActive(unlocked);
  if (unlockBtn) unlockBtn->setActive(!unlocked);
}

void CharacterSelection::show(const char* direction, int n) {
  bool known = n >= 1 && n <= 4;
  world().log().info(std::string(direction) + (known ? " " + std::to_string(n) : std::string(" def")));

  // Elements 0..2 only: character 4 hides all three and shows none. Any
  // other number displays like character 1.
  int shown = known ? n - 1 : 0;
  for (int i = 0; i < 3 && i < static_cast<int>(characters.size()); ++i)
    if (characters[i]) characters[i]->setActive(i == shown);

  // Returns before the flag lookup: character 1 has no stored flag, and n - 2 would index -1.
  if (!known || n == 1) {
    setUnlockedLook(true);
    return;
  }
  static const std::string* const kFlags[] = {&GameConstants::car1, &GameConstants::car2, &GameConstants::car3};
  // The flags begin with character 2, hence n - 2: character 3 reads kFlags[1], which is car2. A
  // missing key reads as 0, and a value other than 1 counts as locked.
  bool unlocked = world().settings().getInt(*kFlags[n - 2], 0) == 1;
  setUnlockedLook(unlocked);
}

void CharacterSelection::unlockCharacter() {
  // Nothing is stored here; the panel only opens. Character 1 falls to the default, as it has
  // nothing to unlock.
  switch (currentCharacter) {
    case 2: toggleConfirmationPanel(true); break;
    case 3: toggleCompletionPanel(true); break;
    case 4: toggleCompletionPanel2(true); break;
    default: break;
  }
}

// The lock icon gives way to the panel and comes back when the panel is closed with val false.
void CharacterSelection::togglePanel(SceneObject* panel, bool val) {
  if (lockImg) lockImg->setActive(!val);
  if (panel) panel->setActive(val);
}

void CharacterSelection::toggleConfirmationPanel(bool val) { togglePanel(confirmationPanel, val); }
void CharacterSelection::toggleCompletionPanel(bool val) { togglePanel(completionPanel, val); }
void CharacterSelection::toggleCompletionPanel2(bool val) { togglePanel(completionPanel2, val); }

void CharacterSelection::test() {
  // Always character 2: the only character whose panel offers the unlock.
  world().settings().setInt(GameConstants::car1, 1);
  // Flushed at once so that the unlock does not wait for some later flush to reach the disk.
  world().settings().flush();
  // show is not run again here, so the controls are set by hand to the look it gives an unlocked
  // character, and the panel is closed as well.
  if (lockImg) lockImg->setActive(false);
  if (confirmationPanel) confirmationPanel->setActive(false);
  if (unlockBtn) unlockBtn->setActive(false);
  if (selectBtn) selectBtn->setActive(true);
}

void CharacterSelection::toLevelSelection() {
  // Not checked against the lock: a locked character has no select control.
  GameConstants::activeCharacter = currentCharacter;
  click();
  world().scenes().loadScene("LevelSelection");
}

void CharacterSelection::toMainMenu() {
  click();
  world().scenes().loadScene("MainMenu");
}

}  // namespace snow
