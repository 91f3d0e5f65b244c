// The settings screen, opened from the main menu's Settings button and from
// the pause panel: music volume, effects volume, graphics quality (high,
// low), the 3D view's resolution scale (auto, 100 %, 75 %, 50 %) and the
// steering scheme (wheel, arrows, and tilt where the phone reports it). Each row's two buttons step its value
// down and up (a cycle wraps round); the value texts show the choices, and
// every change is stored at once in the settings store under
// PlayerSettings' keys and flushed: a page closed or reloaded with the
// screen still open has no quit that would write it later. The windowed
// backends read PlayerSettings every frame, so a change shows and sounds
// at the next one. Depends on the settings store.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;

class SettingsPanel : public Behaviour {
 public:
  static void describe(TypeBuilder<SettingsPanel>& t);

  // The engine calls this once, before the first frame: the value texts
  // show the stored choices.
  void start() override;

  void openSettings();
  void closeSettings();
  // Each steps its setting by `delta` steps (-1 or 1).
  void stepMusic(int delta);
  void stepEffects(int delta);
  void stepQuality(int delta);
  void stepResolution(int delta);
  void stepSteering(int delta);

  SceneObject* settingsPanel = nullptr;
  // Objects with the Text that shows each value.
  SceneObject* musicValue = nullptr;
  SceneObject* effectsValue = nullptr;
  SceneObject* qualityValue = nullptr;
  SceneObject* resolutionValue = nullptr;
  SceneObject* steeringValue = nullptr;

 private:
  void changed();
  void showValues();
};

}  // namespace snow
