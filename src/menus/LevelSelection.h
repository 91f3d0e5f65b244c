// The level selection: eight level buttons locked and unlocked from the
// stored "unlockedLevels" (level n is open when n <= the stored value),
// the play control with its 3-second loading screen and native ad, and the
// way back to the other menus. The chosen tile shows its highlight; a tap on
// a locked tile (its lock carries a button of its own) says what unlocks it. Depends on the settings store, the widgets
// and the ad platform.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class AudioSource;
class SceneObject;
class Text;

class LevelSelection : public Behaviour {
 public:
  static void describe(TypeBuilder<LevelSelection>& t);

  // The engine calls this once, before the first frame.
  void start() override;

  void checkLevelsAreLocked();
  void selectLevel(int num);
  // A tap on level `num`'s lock: the note says which level opens it.
  void showLockedLevel(int num);
  // Delayed call target: the note goes again.
  void hideLockedNote();
  void toGamePlay();
  // Delayed call target, 3 s after toGamePlay.
  void nativeAdStarted();
  void toCharacterSelection();
  void toVehicleSelection();
  void toMainMenu();

  AudioSource* btnSound = nullptr;
  SceneObject* loading = nullptr;
  std::vector<SceneObject*> locks;  // element i is level i+1's lock, a child of its button
  SceneObject* selectBtn = nullptr;
  SceneObject* nativeAd = nullptr;
  std::vector<SceneObject*> highlights;  // element i is level i+1's, shown while it is the chosen one
  Text* lockedNote = nullptr;            // what unlocks the locked tile just tapped

  static constexpr float kLockedNoteSeconds = 3.0f;

  static constexpr float kLoadingSeconds = 3.0f;

 private:
  void click();
};

}  // namespace snow
