// The player's own settings from the settings screen: music and effects
// volume, graphics quality, the 3D view's resolution scale and the steering
// scheme. Process-wide like VehicleControls: the program loads them from the
// settings store at start, the settings screen (menus/SettingsPanel) changes
// and stores them, and the windowed backends read them every frame (the
// mixer its volumes, the renderer its quality and scale). A save without
// these keys loads as the game always played: full volumes, high quality,
// full resolution, the steering wheel.
#pragma once

#include <string>

namespace snow {

class SettingsStore;

struct PlayerSettings {
  static inline const std::string musicVolumeKey = "musicVolume";      // 0..100 (percent)
  static inline const std::string effectsVolumeKey = "effectsVolume";  // 0..100 (percent)
  static inline const std::string qualityKey = "quality";              // 0 high, 1 low
  static inline const std::string resolutionScaleKey = "resolutionScale";  // 0 auto, else 100, 75 or 50
  static inline const std::string steeringKey = "steering";            // 0 wheel, 1 buttons, 2 tilt

  static constexpr int kVolumeStep = 10;
  // The resolution scales the screen offers, in its order; 0 is auto.
  static constexpr int kResolutionScales[] = {0, 100, 75, 50};

  static inline int musicVolume = 100;
  static inline int effectsVolume = 100;
  static inline bool lowQuality = false;
  static inline int resolutionScale = 100;

  // Reads every key (a missing or out-of-range one keeps today's value) and
  // sets VehicleControls' steering switches from the steering key.
  static void load(const SettingsStore& store);
  // Writes every key (not flushed).
  static void save(SettingsStore& store);
  // The steering scheme as stored: 0 wheel, 1 buttons, 2 tilt; and back.
  static int steeringScheme();
  static void setSteeringScheme(int scheme);
  // Back to the defaults (tests, between cases).
  static void reset();
};

}  // namespace snow
