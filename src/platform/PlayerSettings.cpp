/*
 * Loads, saves and resets the player's settings, which are static and shared by the whole process.
 * The steering scheme has no field of its own: it is written to and read back from two
 * VehicleControls switches.
 */
#include "platform/PlayerSettings.h"

#include <algorithm>

#include "platform/SettingsStore.h"
#include "platform/VehicleControls.h"

namespace snow {

void PlayerSettings::load(const SettingsStore& store) {
  // Defaults go in first, so a missing or rejected key ends at its default, not at the value held
  // before the call.
  reset();
  auto volume = [&](const std::string& key, int& out) {
    int v = store.getInt(key, out);
    // A stored 150 fails the range test and leaves the 100 from reset().
    if (v >= 0 && v <= 100) out = v;
  };
  volume(musicVolumeKey, musicVolume);
  volume(effectsVolumeKey, effectsVolume);
  int quality = store.getInt(qualityKey, 0);
  if (quality == 0 || quality == 1) lowQuality = quality == 1;
  int scale = store.getInt(resolutionScaleKey, resolutionScale);
  if (std::find(std::begin(kResolutionScales), std::end(kResolutionScales), scale) != std::end(kResolutionScales))
    resolutionScale = scale;
  int steering = store.getInt(steeringKey, 0);
  if (steering >= 0 && steering <= 2) setSteeringScheme(steering);
}

void PlayerSettings::save(SettingsStore& store) {
  store.setInt(musicVolumeKey, musicVolume);
  store.setInt(effectsVolumeKey, effectsVolume);
  store.setInt(qualityKey, lowQuality ? 1 : 0);
  store.setInt(resolutionScaleKey, resolutionScale);
  store.setInt(steeringKey, steeringScheme());
}

int PlayerSettings::steeringScheme() {
  // Tilt is tested first, so it wins if both switches are on.
  if (VehicleControls::tiltSteering) return 2;
  return VehicleControls::wheelSteering ? 0 : 1;
}

void PlayerSettings::setSteeringScheme(int scheme) {
  VehicleControls::wheelSteering = scheme == 0;
  VehicleControls::tiltSteering = scheme == 2;
}

void PlayerSettings::reset() {
  musicVolume = 100;
  effectsVolume = 100;
  lowQuality = false;
  resolutionScale = 100;
  setSteeringScheme(0);
}

}  // namespace snow
