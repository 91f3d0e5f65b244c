// Brings the chosen level to life when the gameplay scene loads: activates
// its root, and for levels 1 to 8 fades at 3 s and switches from the intro to
// play at 4.2 s. Also holds each level's cut-scene and building objects, which
// the mission objects switch through gpm->lm.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;
class GamePlayManager;

class LevelManager : public Behaviour {
 public:
  static void describe(TypeBuilder<LevelManager>& t);

  GamePlayManager* gpm = nullptr;
  int level = 1;
  bool testMode = false;
  std::vector<SceneObject*> levels;
  std::vector<SceneObject*> startingPoints;
  SceneObject* level1StretcherScene = nullptr;
  SceneObject* level2StretcherScene = nullptr;
  SceneObject* level2cutScene = nullptr;
  SceneObject* level3StretcherScene = nullptr;
  SceneObject* level3Building = nullptr;
  SceneObject* level3Stones = nullptr;
  SceneObject* level4StretcherScene = nullptr;
  SceneObject* level4Building = nullptr;
  SceneObject* level4Stones = nullptr;
  SceneObject* level5StretcherScene1 = nullptr;
  SceneObject* level5StretcherScene2 = nullptr;
  SceneObject* level5SecondObj = nullptr;
  SceneObject* level5cutScene = nullptr;
  SceneObject* level6StretcherScene1 = nullptr;
  SceneObject* level6Building = nullptr;
  SceneObject* level6Building1 = nullptr;
  SceneObject* level6Stones = nullptr;
  SceneObject* level6Stones1 = nullptr;
  SceneObject* level6StretcherScene2 = nullptr;
  SceneObject* level6SecondObj = nullptr;
  SceneObject* level7StretcherScene1 = nullptr;
  SceneObject* level7StretcherScene2 = nullptr;
  SceneObject* level7SecondObj = nullptr;
  SceneObject* level7FirstObj = nullptr;
  SceneObject* level7Building = nullptr;
  SceneObject* level7cutScene = nullptr;
  SceneObject* level8StretcherScene1 = nullptr;
  SceneObject* level8StretcherScene2 = nullptr;
  SceneObject* level8StretcherScene3 = nullptr;
  SceneObject* level8SecondObj1 = nullptr;
  SceneObject* level8SecondObj2 = nullptr;
  SceneObject* level8cutScene = nullptr;

  void loadLevel();
  void startFade();
  void startGame();

  // Creation: test mode picks the level.
  void onCreate() override;
  // Once before the first frame: loadLevel.
  void start() override;

 private:
  // Puts gpm->player at level l's start point (position and rotation).
  void placePlayer(int l);
  // Element l - 1 of a per-level array, or null (logged) if the scene's
  // array is too short.
  SceneObject* element(const std::vector<SceneObject*>& list, const char* field, int l);
};

}  // namespace snow
