// The null audio output: plays nothing, counts the plays (and the ones a
// live listener, or a source heard over the panels, would have made heard). Used headless and in tests.
#pragma once

#include "platform/Audio.h"

namespace snow {

class AudioOutputNull : public AudioOutput {
 public:
  void play(AudioSource& source) override {
    ++plays;
    if (audible() || source.overPanels) ++heardPlays;
  }
  void stop(AudioSource&) override {}
  int plays = 0;
  int heardPlays = 0;  // plays started while a listener was live (or over the panels)
};

}  // namespace snow
