#include "audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "audio/ClipSynth.h"
#include "platform/Log.h"
#include "platform/PlayerSettings.h"
#include "platform/SceneObject.h"

namespace snow {

namespace {

// A mono 16-bit WAV image in memory, so SDL converts it to whatever format
// the device opened with.
std::vector<uint8_t> wavImage(const std::vector<int16_t>& samples, int rate) {
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> w(44 + dataBytes);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&w[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&w[at], &v, 2); };
  std::memcpy(&w[0], "RIFF", 4);
  put32(4, 36 + dataBytes);
  std::memcpy(&w[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 1);  // mono
  put32(24, static_cast<uint32_t>(rate));
  put32(28, static_cast<uint32_t>(rate * 2));
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&w[36], "data", 4);
  put32(40, dataBytes);
  std::memcpy(&w[44], samples.data(), dataBytes);
  return w;
}

}  // namespace

AudioMixer::AudioMixer(Log& log) : log_(log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.info(std::string("audio: no audio device (") + SDL_GetError() + "), playing silently");
    return;
  }
  ownsAudio_ = true;
  // A machine without a sound card: the driver lists no output device, and
  // opening its default anyway only fills stderr with the sound library's
  // own errors (ALSA prints eight lines).
  if (SDL_GetNumAudioDevices(0) == 0) {
    log_.info(std::string("audio: no audio device (") + SDL_GetCurrentAudioDriver() + " lists none), playing silently");
    return;
  }
  // Mono: nothing is panned, so a second channel would only double every
  // clip held in memory; SDL spreads the one channel over the speakers (a
  // device that insists on stereo gets it, and the clips follow).
  if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 1, 1024) != 0) {
    log_.info(std::string("audio: no audio device (") + Mix_GetError() + "), playing silently");
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  int freq = kSampleRate, channels = 1;
  Uint16 format = AUDIO_S16SYS;
  if (Mix_QuerySpec(&freq, &format, &channels) == 1 && format == AUDIO_S16SYS && channels >= 1 && freq > 0) {
    canResample_ = true;
    deviceChannels_ = channels;
  }
  for (const std::string& name : clipNames()) {
    Mix_Chunk* chunk = nullptr;
    if (canResample_) {
      // Synthesized at the device's rate and laid out in its channels: the
      // chunk plays from this one copy (SDL_mixer does not own or convert it).
      std::vector<int16_t> mono = synthesizeClip(name, freq);
      std::vector<int16_t>& frames = samples_[name];
      frames.resize(mono.size() * static_cast<size_t>(deviceChannels_));
      for (size_t i = 0; i < mono.size(); ++i)
        std::fill_n(frames.begin() + static_cast<std::ptrdiff_t>(i * static_cast<size_t>(deviceChannels_)),
                    deviceChannels_, mono[i]);
      chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(frames.data()),
                                static_cast<Uint32>(frames.size() * sizeof(int16_t)));
    } else {
      // Another output format: SDL converts a WAV image into a chunk of its own.
      std::vector<uint8_t> wav = wavImage(synthesizeClip(name, kSampleRate), kSampleRate);
      chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    if (chunk)
      clips_[name] = chunk;
    else
      log_.error("audio: clip " + name + " does not load: " + Mix_GetError());
  }
}

AudioMixer::~AudioMixer() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : clips_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }
  if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::forgetFinished() {
  for (auto it = playing_.begin(); it != playing_.end();) {
    if (Mix_Playing(it->second.channel) == 0)
      it = playing_.erase(it);
    else
      ++it;
  }
}

void AudioMixer::applyVolume(const Playing& p) const {
  const float player = static_cast<float>(p.music ? musicVolume_ : effectsVolume_) / 100.0f;
  float v = listenerLive_ || p.overPanels ? p.volume * p.gain * player : 0.0f;
  Mix_Volume(p.channel, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
}

void AudioMixer::play(AudioSource& source) {
  if (!open_) return;
  // Sweep first: a channel that finished may be handed out again below, and
  // no two sources may point at one channel.
  forgetFinished();
  auto it = playing_.find(&source);
  if (it != playing_.end()) {
    Mix_HaltChannel(it->second.channel);
    playing_.erase(it);
  }
  auto clip = clips_.find(source.clip);
  if (clip == clips_.end()) {
    if (reportedUnknown_.insert(source.clip).second) log_.info("audio: no clip named " + source.clip);
    return;
  }
  // The volume goes on before the sound starts, so a muted scene never
  // leaks the first few milliseconds.
  int channel = -1;
  for (int c = 0; c < kChannels; ++c) {
    if (!Mix_Playing(c)) {
      channel = c;
      break;
    }
  }
  if (channel < 0) return;  // every channel busy: this sound is dropped
  Playing p{channel, source.volume()};
  p.overPanels = source.overPanels;
  p.music = source.clip == "music" || source.clip == "menu_music";
  p.gain = source.gainAt(glm::length(source.object().position() - listener_));
  applyVolume(p);
  if (Mix_PlayChannel(channel, clip->second, source.loop ? -1 : 0) < 0) return;
  applyPitch(source, p);
  playing_[&source] = p;
}

void resampleLoop(const int16_t* clip, size_t n, int stride, double& phase, double step, int16_t* out, int frames,
                  int channels) {
  if (n < 2 || !(step > 0.0)) return;
  const size_t s = static_cast<size_t>(stride);
  for (int f = 0; f < frames; ++f) {
    size_t i = static_cast<size_t>(phase);
    double frac = phase - static_cast<double>(i);
    double v = clip[i * s] * (1.0 - frac) + clip[((i + 1) % n) * s] * frac;
    for (int c = 0; c < channels; ++c) out[f * channels + c] = static_cast<int16_t>(v);
    phase += step;
    while (phase >= static_cast<double>(n)) phase -= static_cast<double>(n);
  }
}

void resampleLoop(const std::vector<int16_t>& clip, double& phase, double step, int16_t* out, int frames,
                  int channels) {
  resampleLoop(clip.data(), clip.size(), 1, phase, step, out, frames, channels);
}

// Runs on the audio thread for a pitched channel: replaces what the chunk
// would have played with the clip read at `pitch`.
void AudioMixer::resample(int /*channel*/, void* stream, int bytes, void* data) {
  auto* r = static_cast<Resampler*>(data);
  const int frames = bytes / static_cast<int>(sizeof(int16_t)) / r->outChannels;
  resampleLoop(r->samples->data(), r->samples->size() / static_cast<size_t>(r->outChannels), r->outChannels, r->phase,
               r->pitch.load(std::memory_order_relaxed), static_cast<int16_t*>(stream), frames, r->outChannels);
}

void AudioMixer::applyPitch(const AudioSource& source, Playing& p) {
  if (!canResample_) return;
  Resampler& r = resamplers_[p.channel];
  r.pitch.store(source.pitch(), std::memory_order_relaxed);
  if (p.pitched || source.pitch() == 1.0f) return;
  auto samples = samples_.find(source.clip);
  if (samples == samples_.end()) return;
  // Before the effect exists the audio thread does not touch the state.
  r.samples = &samples->second;
  r.phase = 0.0;
  r.outChannels = deviceChannels_;
  if (Mix_RegisterEffect(p.channel, &AudioMixer::resample, nullptr, &r) != 0) p.pitched = true;
}

void AudioMixer::pitchChanged(AudioSource& source) {
  auto it = playing_.find(&source);
  if (it == playing_.end()) return;
  applyPitch(source, it->second);
}

void AudioMixer::placeListener(Vec3 position) {
  listener_ = position;
  if (!open_) return;
  forgetFinished();
  for (auto& [source, p] : playing_) {
    if (!source->spatial) continue;
    // A playing source is live: it stops (and leaves this map) when its
    // object goes inactive or away.
    float gain = source->gainAt(glm::length(source->object().position() - position));
    if (std::fabs(gain - p.gain) < 0.004f) continue;
    p.gain = gain;
    applyVolume(p);
  }
}

void AudioMixer::stop(AudioSource& source) {
  auto it = playing_.find(&source);
  if (it == playing_.end()) return;
  if (open_) Mix_HaltChannel(it->second.channel);
  playing_.erase(it);
}

void AudioMixer::volumeChanged(AudioSource& source) {
  auto it = playing_.find(&source);
  if (it == playing_.end()) return;
  it->second.volume = source.volume();
  applyVolume(it->second);
}

void AudioMixer::setListenerLive(bool live) {
  if (live == listenerLive_ && musicVolume_ == PlayerSettings::musicVolume &&
      effectsVolume_ == PlayerSettings::effectsVolume)
    return;
  musicVolume_ = PlayerSettings::musicVolume;
  effectsVolume_ = PlayerSettings::effectsVolume;
  listenerLive_ = live;
  if (!open_) return;
  forgetFinished();
  for (const auto& [source, p] : playing_) applyVolume(p);
}

int AudioMixer::channelOf(const AudioSource& source) {
  if (open_) forgetFinished();
  auto it = playing_.find(&source);
  return it == playing_.end() ? -1 : it->second.channel;
}

int AudioMixer::channelVolume(int channel) const {
  if (!open_ || channel < 0 || channel >= kChannels) return -1;
  return Mix_Volume(channel, -1);
}

}  // namespace snow
