// The main menu hub: navigation to the selections (each after the
// play-button interstitial), the three store links, and the exit screen on
// the back key once the privacy consent is given (GameConstants::
// policyPanelOn). Each start resets the time scale and creates the
// "unlockedLevels" key if missing. Links go through the System service.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class AudioSource;
class SceneObject;

class MainMenu : public Behaviour {
 public:
  static void describe(TypeBuilder<MainMenu>& t);

  // The engine calls this once, before the first frame.
  void start() override;
  // The engine calls this every frame: the back key.
  void update() override;

  void toggleExitScreen(bool val);
  void toCharacterSelection();
  void toLevelSelection();
  void toVehicleSelection();
  void RateUs();
  void Marketing();
  void MoreApps();
  void YesExit();
  void NoResumePlay();

  AudioSource* btnSound = nullptr;
  SceneObject* exitPanel = nullptr;

 private:
  void click();
  void navigate(const char* scene);
  void openLink(const std::string& address);
};

}  // namespace snow
