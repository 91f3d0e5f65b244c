// Browses the player's vehicle variants ("characters", 1 to 4, wrapping both
// ways over the length of `characters`). Character 1 is always open;
// characters 2, 3 and 4 open when "car1", "car2" or "car3" is stored as 1.
// Only character 2 can be unlocked in the game (`test`); the panels of 3 and
// 4 only inform. The choice goes to GameConstants::activeCharacter.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class AudioSource;
class SceneObject;

class CharacterSelection : public Behaviour {
 public:
  static void describe(TypeBuilder<CharacterSelection>& t);

  // The engine calls this once, before the first frame: shows character 1.
  void start() override;

  void nextCar();
  void prevCar();
  void unlockCharacter();
  void toggleConfirmationPanel(bool val);
  void toggleCompletionPanel(bool val);
  void toggleCompletionPanel2(bool val);
  void test();
  void toLevelSelection();
  void toMainMenu();

  AudioSource* btnSound = nullptr;
  std::vector<SceneObject*> characters;  // display objects; 3 or 4 browsed
  SceneObject* lockImg = nullptr;
  SceneObject* selectBtn = nullptr;
  SceneObject* unlockBtn = nullptr;
  SceneObject* confirmationPanel = nullptr;  // character 2
  SceneObject* completionPanel = nullptr;    // character 3
  SceneObject* completionPanel2 = nullptr;   // character 4
  int currentCharacter = 0;                  // 0 until the first show

 private:
  void click();
  void show(const char* direction, int n);
  void setUnlockedLook(bool unlocked);
  void togglePanel(SceneObject* panel, bool val);
};

}  // namespace snow
