// The SDL2_mixer audio output: plays AudioSource clips by name (see
// ClipSynth.h) with the source's volume and loop flag, one mixer channel per
// playing source. A scene without a live, enabled AudioListener hears
// nothing: the run loop reports the listener each frame and the mixer holds
// every channel at volume 0 until one is back (sounds keep running, as they
// would behind a muted speaker). Without an audio device the mixer stays
// silent and says so once in the log.
// Limits: no 3D positioning; at most kChannels sounds at once.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace snow {

class Log;

class AudioMixer : public AudioOutput {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kSampleRate = 44100;

  explicit AudioMixer(Log& log);
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  bool deviceOpen() const { return open_; }

  // --- AudioOutput, called by AudioSource ---
  void play(AudioSource& source) override;
  void stop(AudioSource& source) override;
  void volumeChanged(AudioSource& source) override;
  void released(AudioSource& source) override { stop(source); }

  // The run loop calls this once a frame with audible(): whether a live,
  // enabled listener is in the scene.
  void setListenerLive(bool live);
  bool listenerLive() const { return listenerLive_; }

  // The mixer channel playing `source`, or -1.
  int channelOf(const AudioSource& source);
  // The volume the channel plays at, 0..128 (MIX_MAX_VOLUME); -1 if none.
  int channelVolume(int channel) const;

 private:
  struct Playing {
    int channel;
    float volume;
  };
  void forgetFinished();
  void applyVolume(const Playing& p) const;

  Log& log_;
  bool open_ = false;
  bool ownsAudio_ = false;
  bool listenerLive_ = true;
  std::map<std::string, Mix_Chunk*> clips_;
  // Keys are never dereferenced: a source that goes away stops first
  // (AudioSource::onDisable), and after that its address means nothing here.
  std::map<const AudioSource*, Playing> playing_;
  std::set<std::string> reportedUnknown_;
};

}  // namespace snow
