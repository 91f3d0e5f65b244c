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
  Text* failReason = nullptr;  // the fail panel's line that says why
  Text* resultTime = nullptr;  // the complete panel's time taken and best time
  AudioSource* successSound = nullptr;  // the complete panel's jingle (heard over the muted level)
  AudioSource* failSound = nullptr;     // the fail panel's sting

  // Why a level failed: each has its own line on the fail panel.
  enum class FailCause { Unknown, TimeUp, RoadBlock, Hazard, BrokenChain, TruckLost };
  static const char* failLine(FailCause cause);
  // Mission objects that know why call this instead of GameOver.
  void failLevel(FailCause cause);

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
  // Every frame: the failure poll, and the clock held while an ad covers the game.
  void update() override;
  // When the manager stops being live (its scene unloads): an ad's hold on
  // the clock goes with it, so the next scene gets the clock as it was.
  void onDisable() override;
  // When the application quits: log the play time and flush the settings.
  void onApplicationQuit() override;

 private:
  // A result (complete, failed, or the leave question after a failure) is
  // on screen.
  bool resultShown() const;
  int rewardHandle_ = -1;        // registration of testReward with the ad platform
  AdPlatform* rewardPlatform_ = nullptr;  // the platform that holds that registration
  bool progressAdvanced_ = false;  // this level run has already raised the progress
  FailCause failCause_ = FailCause::Unknown;
  // While a full-screen ad covers the game its clock stands; it goes on at
  // the scale it had when the ad closes (the player never left: no pause).
  void holdClockUnderAd();
  bool adHolds_ = false;
  double scaleUnderAd_ = 1.0;
  // Every time-scale change of the manager goes through here.
  void setScale(double scale);
  // The complete panel's time line; keeps a new best time in the settings.
  void showResultTime();
};

}  // namespace snow
