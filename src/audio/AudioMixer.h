// The SDL2_mixer audio output: plays AudioSource clips by name (see
// ClipSynth.h) with the source's volume and loop flag, one mixer channel per
// playing source. A scene without a live, enabled AudioListener hears
// nothing: the run loop reports the listener each frame and the mixer holds
// every channel at volume 0 until one is back (sounds keep running, as they
// would behind a muted speaker). Without an audio device the mixer stays
// silent and says so once in the log.
// Spatial sources fade with their distance from the listener's position
// (the run loop places it at the camera each frame); a source whose pitch
// is not 1 plays through a resampling effect on its channel, which reads
// the clip at that speed (16-bit output only; otherwise it plays at 1).
// The music clips play at the player's music volume, every other clip at
// the effects volume (PlayerSettings).
// Limits: no panning; at most kChannels sounds at once.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <vector>
#include <set>
#include <string>

#include "platform/Audio.h"
#include "platform/Math.h"

struct Mix_Chunk;

namespace snow {

class Log;

// Reads `clip` as a loop from `phase` (in samples, advanced and kept) at
// `step` clip samples per output frame, linearly interpolated, into `frames`
// frames of `channels` interleaved samples each: a step of 2 plays the clip
// an octave up. The mixer's pitch effect runs this on the audio thread.
void resampleLoop(const std::vector<int16_t>& clip, double& phase, double step, int16_t* out, int frames, int channels);
// The same over a clip of `clipFrames` frames of `stride` interleaved
// samples, reading the first sample of each (the mixer's clips are kept
// once, in the device's own layout).
void resampleLoop(const int16_t* clip, size_t clipFrames, int stride, double& phase, double step, int16_t* out,
                  int frames, int channels);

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
  void pitchChanged(AudioSource& source) override;
  void released(AudioSource& source) override { stop(source); }

  // The run loop calls this once a frame with audible(): whether a live,
  // enabled listener is in the scene. It also takes up the player's music
  // and effects volumes (PlayerSettings) when the settings screen changed
  // them.
  void setListenerLive(bool live);
  // The run loop calls this once a frame with where the ears are (the
  // camera); spatial sources take their distance gain from it.
  void placeListener(Vec3 position);

  // The mixer channel playing `source`, or -1.
  int channelOf(const AudioSource& source);
  // The volume the channel plays at, 0..128 (MIX_MAX_VOLUME); -1 if none.
  int channelVolume(int channel) const;

 private:
  struct Playing {
    int channel;
    float volume;
    float gain = 1.0f;     // distance falloff, 1 for plain sources
    bool pitched = false;  // the resampling effect is on the channel
    bool overPanels = false;  // heard with the listener off (AudioSource::overPanels)
    bool music = false;    // takes the music volume, else the effects volume
  };
  // What the resampling effect of one channel reads; the audio thread owns
  // `phase` once the effect is registered, the game thread sets `pitch`.
  struct Resampler {
    const std::vector<int16_t>* samples = nullptr;  // interleaved, deviceChannels_ a frame
    double phase = 0.0;  // in samples of the clip
    int outChannels = 2;
    std::atomic<float> pitch{1.0f};
  };
  static void resample(int channel, void* stream, int bytes, void* resampler);
  void forgetFinished();
  void applyVolume(const Playing& p) const;
  void applyPitch(const AudioSource& source, Playing& p);

  Log& log_;
  bool open_ = false;
  bool ownsAudio_ = false;
  bool listenerLive_ = true;
  // The player's volumes (PlayerSettings) as last applied.
  int musicVolume_ = 100, effectsVolume_ = 100;
  std::map<std::string, Mix_Chunk*> clips_;
  // Each clip once, at the device's rate and channels: the chunks of a
  // 16-bit device play straight from these, and the pitch effect reads them.
  std::map<std::string, std::vector<int16_t>> samples_;
  std::array<Resampler, kChannels> resamplers_;
  int deviceChannels_ = 2;
  bool canResample_ = false;  // 16-bit output
  Vec3 listener_{0.0f};
  // A source that goes away stops first (AudioSource::onDisable) and leaves
  // the map, so every key here is a live source (placeListener reads their
  // places); a finished one-shot is swept out before that.
  std::map<const AudioSource*, Playing> playing_;
  std::set<std::string> reportedUnknown_;
};

}  // namespace snow
