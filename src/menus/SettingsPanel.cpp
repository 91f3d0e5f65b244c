/*
 * Lets the player step through the values held in PlayerSettings and shows them as text. Each step
 * method computes a new value and ends in changed, which saves it, flushes the store and redraws
 * all the rows. The volumes stop at their limits, while quality, resolution and steering wrap
 * round through cycled.
 */
#include "menus/SettingsPanel.h"

#include <algorithm>
#include <iterator>

#include "platform/PlayerSettings.h"
#include "platform/SceneObject.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "platform/VehicleControls.h"
#include "platform/World.h"

namespace snow {

namespace {

// A row whose object is unset or has no Text is skipped, so a panel may leave rows out.
void setText(SceneObject* o, const std::string& s) {
  if (!o) return;
  if (Text* t = o->getComponent<Text>()) t->setText(s);
}

// Index `at` moved by `delta` round a cycle of `count`.
int cycled(int at, int delta, int count) { return ((at + delta) % count + count) % count; }

}  // namespace

void SettingsPanel::describe(TypeBuilder<SettingsPanel>& t) {
  t.field("settingsPanel", &SettingsPanel::settingsPanel)
      .field("musicValue", &SettingsPanel::musicValue)
      .field("effectsValue", &SettingsPanel::effectsValue)
      .field("qualityValue", &SettingsPanel::qualityValue)
      .field("resolutionValue", &SettingsPanel::resolutionValue)
      .field("steeringValue", &SettingsPanel::steeringValue);
  t.op("openSettings", &SettingsPanel::openSettings)
      .op("closeSettings", &SettingsPanel::closeSettings)
      .op("stepMusic", &SettingsPanel::stepMusic)
      .op("stepEffects", &SettingsPanel::stepEffects)
      .op("stepQuality", &SettingsPanel::stepQuality)
      .op("stepResolution", &SettingsPanel::stepResolution)
      .op("stepSteering", &SettingsPanel::stepSteering);
}

void SettingsPanel::start() { showValues(); }

void SettingsPanel::openSettings() {
  showValues();
  if (settingsPanel) settingsPanel->setActive(true);
}

void SettingsPanel::closeSettings() {
  if (settingsPanel) settingsPanel->setActive(false);
  world().settings().flush();
}

void SettingsPanel::stepMusic(int delta) {
  // Clamped, not wrapped: a step up at 100 stays at 100, and a step down at 0 stays at 0.
  PlayerSettings::musicVolume = std::clamp(PlayerSettings::musicVolume + delta * PlayerSettings::kVolumeStep, 0, 100);
  changed();
}

void SettingsPanel::stepEffects(int delta) {
  PlayerSettings::effectsVolume =
      std::clamp(PlayerSettings::effectsVolume + delta * PlayerSettings::kVolumeStep, 0, 100);
  changed();
}

void SettingsPanel::stepQuality(int delta) {
  // High is 0 and low is 1 in a cycle of two, so a step of 1 or -1 flips the setting.
  PlayerSettings::lowQuality = cycled(PlayerSettings::lowQuality ? 1 : 0, delta, 2) == 1;
  changed();
}

void SettingsPanel::stepResolution(int delta) {
  const int* scales = PlayerSettings::kResolutionScales;
  const int count = static_cast<int>(std::size(PlayerSettings::kResolutionScales));
  // std::find gives the end of the array, and so count, for a scale that is not listed. The step
  // then starts from index 1, so a delta of -1 leads to index 0.
  int at = static_cast<int>(std::find(scales, scales + count, PlayerSettings::resolutionScale) - scales);
  PlayerSettings::resolutionScale = scales[cycled(at < count ? at : 1, delta, count)];
  changed();
}

void SettingsPanel::stepSteering(int delta) {
  // The schemes in the HUD's order: the wheel, the arrow buttons, and tilt
  // where the phone reports it.
  const int schemes = VehicleControls::tiltAvailable ? 3 : 2;
  // Without tilt, a scheme of 2 is first brought down to 1, so a step of 1 lands on 0, the wheel.
  // Stepping back from 0 gives -1, which cycled turns into the last scheme by adding the count
  // before the second remainder.
  PlayerSettings::setSteeringScheme(cycled(std::min(PlayerSettings::steeringScheme(), schemes - 1), delta, schemes));
  changed();
}

void SettingsPanel::changed() {
  // The order matters: save puts the values into the store, and flush then writes the store out.
  PlayerSettings::save(world().settings());
  world().settings().flush();
  showValues();
}

void SettingsPanel::showValues() {
  setText(musicValue, std::to_string(PlayerSettings::musicVolume) + " %");
  setText(effectsValue, std::to_string(PlayerSettings::effectsVolume) + " %");
  setText(qualityValue, PlayerSettings::lowQuality ? "Low" : "High");
  // A scale of 0 stands for automatic and is shown as a word; others are shown as a percentage.
  setText(resolutionValue,
          PlayerSettings::resolutionScale == 0 ? "Auto" : std::to_string(PlayerSettings::resolutionScale) + " %");
  static const char* const kSchemes[] = {"Wheel", "Arrows", "Tilt"};
  // The scheme number indexes the names directly, so it must stay within 0 to 2, and a new scheme
  // needs a name here.
  setText(steeringValue, kSchemes[PlayerSettings::steeringScheme()]);
}

}  // namespace snow
