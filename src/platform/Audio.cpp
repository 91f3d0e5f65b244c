/*
 * Checks sound sources at load and hands their play, stop, volume and pitch changes to the world's
 * audio output, which does the playing. A source updates its own state before it calls the output,
 * so the output finds the new values on the source it is given. Sources start and stop, and
 * listeners are counted, as their components become live or stop being live.
 */
#include "platform/Audio.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

const std::vector<std::string>& clipNames() {
  static const std::vector<std::string> names = {"click",  "crash", "siren",   "music",     "water",
                                                 "menu_music", "button_click", "engine", "skid", "crackle",
                                                 "explosion", "punch", "footstep", "success", "failure",
                                                 "blow_counted", "blow_missed"};
  return names;
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("volume", &AudioSource::volume_)
      .field("spatial", &AudioSource::spatial)
      .field("overPanels", &AudioSource::overPanels)
      .field("minDistance", &AudioSource::minDistance, 0.1f, 10000.0f)
      .field("maxDistance", &AudioSource::maxDistance, 0.1f, 10000.0f);
  t.op("play", &AudioSource::play);
  // A misspelt clip would only be silence in the running game: refuse it
  // at load, like an unknown type. A source with no clip plays nothing.
  t.check([](const AudioSource& s) -> std::string {
    if (s.clip.empty()) return {};
    const auto& known = clipNames();
    if (std::find(known.begin(), known.end(), s.clip) != known.end()) return {};
    std::string list;
    for (const std::string& n : known) list += (list.empty() ? "" : ", ") + n;
    return "field clip: no clip named " + s.clip + " (the game has " + list + ")";
  });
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

void AudioSource::setPitch(float p) {
  // The tests are ordered so that a NaN fails the first one and ends up as kMinPitch.
  float bounded = p > kMinPitch ? (p < kMaxPitch ? p : kMaxPitch) : kMinPitch;
  // An unchanged pitch returns here, so setting it every frame costs the output nothing.
  if (bounded == pitch_) return;
  pitch_ = bounded;
  world().audio().pitchChanged(*this);
}

float AudioSource::gainAt(float distance) const {
  return spatial ? distanceGain(distance, minDistance, maxDistance) : 1.0f;
}

float distanceGain(float distance, float minDistance, float maxDistance) {
  if (!(distance > minDistance)) return 1.0f;
  // The second test also keeps the division below away from a zero or negative range: such a
  // source cuts off right after minDistance.
  if (distance >= maxDistance || maxDistance <= minDistance) return 0.0f;
  // With minDistance 6 and maxDistance 60, a distance of 12 gives fade 48 / 54 = 0.89 and a gain
  // of 0.5 * 0.89 = 0.44.
  float fade = (maxDistance - distance) / (maxDistance - minDistance);
  return minDistance / distance * fade;
}

void AudioSource::onEnable() {
  // onDisable() clears playing, so a playOnAwake source starts its clip again each time it comes
  // back to life.
  if (playOnAwake && !playing) play();
}

void AudioSource::onDisable() {
  if (playing) stop();
}

void AudioListener::onEnable() { world().audio().noteListener(true); }

void AudioListener::onDisable() { world().audio().noteListener(false); }

}  // namespace snow
