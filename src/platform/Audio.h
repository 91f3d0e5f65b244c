// Audio sources and the listener as components, and the output service that
// plays them. AudioOutputNull (below) counts plays for headless runs; the
// SDL_mixer backend lives in audio/. A disabled listener silences everything.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class AudioSource;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts `source`'s clip from the beginning.
  virtual void play(AudioSource& source) = 0;
  virtual void stop(AudioSource& source) = 0;
  // Called by the engine when the source's volume changes or it goes away.
  virtual void volumeChanged(AudioSource& /*source*/) {}
  virtual void released(AudioSource& /*source*/) {}
};

class AudioOutputNull : public AudioOutput {
 public:
  void play(AudioSource&) override { ++plays; }
  void stop(AudioSource&) override {}
  int plays = 0;
};

class AudioSource : public Component {
 public:
  static void describe(TypeBuilder<AudioSource>& t);
  void play();
  void stop();
  float volume() const { return volume_; }
  void setVolume(float v);
  // Times play() was called on this source; tests read it.
  int playCount() const { return playCount_; }

  void onEnable() override;
  void onDisable() override;

  std::string clip;  // name of a clip the audio backend knows
  bool loop = false;
  bool playOnAwake = false;
  float volume_ = 1.0f;
  bool playing = false;

 private:
  int playCount_ = 0;
};

// The scene's ears. While no live listener is enabled, nothing is heard.
class AudioListener : public Component {
 public:
  static void describe(TypeBuilder<AudioListener>&) {}
};

}  // namespace snow
