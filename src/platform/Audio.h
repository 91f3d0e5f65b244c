// Audio sources and the listener as components, and the output service that
// plays them. AudioOutputNull (AudioOutputNull.h) counts plays for headless
// runs; the SDL_mixer backend lives in audio/. A disabled listener silences
// everything.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class AudioSource;

// Every clip the game has, by the name an AudioSource's `clip` field gives
// (audio/ClipSynth.cpp makes their samples). A scene naming any other clip
// does not load.
const std::vector<std::string>& clipNames();

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts `source`'s clip from the beginning.
  virtual void play(AudioSource& source) = 0;
  virtual void stop(AudioSource& source) = 0;
  // Called by the engine when the source's volume changes or it goes away.
  virtual void volumeChanged(AudioSource& /*source*/) {}
  // Called when the source's playback speed changes (AudioSource::setPitch).
  virtual void pitchChanged(AudioSource& /*source*/) {}
  virtual void released(AudioSource& /*source*/) {}

  // The ears, as the engine sees them. AudioListener reports here each time
  // it becomes live or stops being live (enable/disable, activation, scene
  // unload), so audible() is true exactly while a live, enabled listener
  // exists, headless or windowed. Backends hold their sound at volume 0
  // while it is false (sources keep playing silently, so the music goes on
  // where it is when the listener comes back); AudioMixer also polls the
  // same fact once a frame from the live components.
  void noteListener(bool live) {
    bool before = audible();
    liveListeners_ += live ? 1 : -1;
    if (liveListeners_ < 0) liveListeners_ = 0;
    if (before != audible()) audibilityChanged();
  }
  bool audible() const { return liveListeners_ > 0; }

 protected:
  // Called when audible() changes.
  virtual void audibilityChanged() {}

 private:
  int liveListeners_ = 0;
};

class AudioSource : public Component {
 public:
  static void describe(TypeBuilder<AudioSource>& t);
  void play();
  void stop();
  float volume() const { return volume_; }
  void setVolume(float v);
  // Playback speed of the clip, kMinPitch..kMaxPitch: 2 plays it an octave
  // higher and twice as fast (the truck's engine note follows its speed).
  float pitch() const { return pitch_; }
  void setPitch(float p);
  // The share of the volume heard by ears `distance` world units away:
  // 1 while spatial is off, else distanceGain().
  float gainAt(float distance) const;
  // Times play() was called on this source; tests read it.
  int playCount() const { return playCount_; }

  void onEnable() override;
  void onDisable() override;

  std::string clip;  // name of a clip the audio backend knows
  bool loop = false;
  bool playOnAwake = false;
  float volume_ = 1.0f;
  bool playing = false;
  // A spatial source is heard at full volume within minDistance of the
  // listener, fainter further out and not at all beyond maxDistance.
  bool spatial = false;
  float minDistance = 6.0f;   // world units
  float maxDistance = 60.0f;  // world units

  static constexpr float kMinPitch = 0.25f;
  static constexpr float kMaxPitch = 4.0f;

 private:
  int playCount_ = 0;
  float pitch_ = 1.0f;
};

// Distance falloff: 1 up to `minDistance`, then falling as minDistance /
// distance and faded out to exactly 0 at `maxDistance`.
float distanceGain(float distance, float minDistance, float maxDistance);

// The scene's ears. While no live listener is enabled, nothing is heard.
class AudioListener : public Component {
 public:
  static void describe(TypeBuilder<AudioListener>&) {}
  // The world calls these as the listener becomes live and stops being live
  // (enable/disable, activation, scene unload); they tell the output.
  void onEnable() override;
  void onDisable() override;
};

}  // namespace snow
