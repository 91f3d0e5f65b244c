#include "platform/Audio.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("volume", &AudioSource::volume_);
  t.op("play", &AudioSource::play);
}

void AudioSource::play() {
  ++playCount_;
  playing = true;
  world().audio().play(*this);
}

void AudioSource::stop() {
  playing = false;
  world().audio().stop(*this);
}

void AudioSource::setVolume(float v) {
  volume_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  world().audio().volumeChanged(*this);
}

void AudioSource::onEnable() {
  if (playOnAwake && !playing) play();
}

void AudioSource::onDisable() {
  if (playing) stop();
}

void AudioListener::onEnable() { world().audio().noteListener(true); }

void AudioListener::onDisable() { world().audio().noteListener(false); }

}  // namespace snow
