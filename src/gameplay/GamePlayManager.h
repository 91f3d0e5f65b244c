// The gameplay scene's hub: holds the references every mission object
// reaches through `gpm`, and owns the level's ending (LevelComplete,
// GameOver), pause and resume, restarts and menu exits, the rate prompt, the
// screen fades, the rewarded video that skips a level, and the truck/robot
// switch with the water jet, steering mode and siren.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;
class LevelManager;
class Timer;
class DialogScript;
class Text;
class AudioSource;
class AudioListener;
class AdPlatform;

class GamePlayManager : public Behaviour {
 public:
  static void describe(TypeBuilder<GamePlayManager>& t);
  ~GamePlayManager() override;

  // --- fields, set in the scene ---
  SceneObject* player = nullptr;
  SceneObject* robot = nullptr;
  SceneObject* robotShower = nullptr;
  SceneObject* mainCam = nullptr;
  SceneObject* roboCam = nullptr;
  SceneObject* mainCanvas = nullptr;
  SceneObject* carControls = nullptr;
  SceneObject* roboControls = nullptr;
  SceneObject* pausePanel = nullptr;
  SceneObject* levelFailPanel = nullptr;
  SceneObject* levelCompletePanel = nullptr;
  SceneObject* confirmPanel = nullptr;
  SceneObject* rateUsPanel = nullptr;
  SceneObject* unlockPanel = nullptr;
  LevelManager* lm = nullptr;
  Timer* time = nullptr;
  DialogScript* dialogScript = nullptr;
  Text* rewardText = nullptr;
  SceneObject* nextBtn = nullptr;
  SceneObject* arrow = nullptr;
  SceneObject* arrow2 = nullptr;
  SceneObject* radialProgressBar = nullptr;
  SceneObject* loadingBar = nullptr;
  SceneObject* siren = nullptr;
  SceneObject* changeControlsBtn = nullptr;
  std::string steeringBtn;  // picture shown on changeControlsBtn
  std::string ButtonBtn;    // second picture for changeControlsBtn
  std::string tiltBtn;      // third picture: tilt steering, where the phone reports its tilt
  AudioSource* BtnSound = nullptr;
  AudioSource* crashSound = nullptr;
  AudioListener* listener = nullptr;
  bool oneTimeCheck = false;
  bool sirenCheck = false;
  bool steeringCheck = false;
  SceneObject* nativeAd = nullptr;

  // --- level ending ---
  void LevelComplete();
  void GameOver();
  void nextLevel();

  // --- fades ---
  void fadeIn(float time);
  void fadeOut();

  // --- pause, restart, leave ---
  void pauseGame();
  void resumeGame();
  void restartGame();
  void restartGameWithAd();
  void toMainMenu();
  void toMainMenuWithAd();
  void gotoLevelSelection();
  void toVehicleSelection();

  // --- panels ---
  void toggleRatePanel(bool val);
  void RateUs();
  void toggleConfirmPanel(bool val);
  void toggleUnlockPanel(bool val);
  void toggleComplatePanel(bool val);

  // --- rewarded video that skips the level ---
  void showMediatedRewardedAd();
  void loadRewardedVideo();
  void loadRewardListener();  // registers testReward once; loadRewardedVideo calls it
  void testReward();

  void logGameTime();

  // --- vehicle modes ---
  void startTransforming();
  void toggleTransformer();
  void showerActive();
  void showerNotActive();
  void changeControls();
  void toggleSiren();

  // --- lifecycle ---
  // The scene calls this once when it loads: lowers the music.
  void onCreate() override;
  // Once before the first frame: the level starts.
  void start() override;
  // Every frame: the failure poll.
  void update() override;
  // When the application quits: log the play time and flush the settings.
  void onApplicationQuit() override;

 private:
  // A result (complete, failed, or the leave question after a failure) is
  // on screen.
  bool resultShown() const;
  int rewardHandle_ = -1;        // registration of testReward with the ad platform
  AdPlatform* rewardPlatform_ = nullptr;  // the platform that holds that registration
  bool progressAdvanced_ = false;  // this level run has already raised the progress
};

}  // namespace snow
