// The null audio output: plays nothing, counts the plays (and the ones a
// live listener would have heard). Used headless and in tests.
#pragma once

#include "platform/Audio.h"

namespace snow {

class AudioOutputNull : public AudioOutput {
 public:
  void play(AudioSource&) override {
    ++plays;
    if (audible()) ++heardPlays;
  }
  void stop(AudioSource&) override {}
  int plays = 0;
  int heardPlays = 0;  // plays started while a listener was live
};

}  // namespace snow
