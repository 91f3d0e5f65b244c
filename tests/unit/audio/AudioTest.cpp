#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/AudioMixer.h"
#include "audio/ClipSynth.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

TEST(ClipSynth, EveryClipIsAudibleAndLoopingClipsMeetTheirStart) {
  const int rate = 44100;
  for (const std::string& name : clipNames()) {
    std::vector<int16_t> s = synthesizeClip(name, rate);
    ASSERT_FALSE(s.empty()) << name;
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 8000) << name << " is too quiet";
    EXPECT_LT(s.size(), static_cast<size_t>(rate * 10)) << name;
  }
  // The siren loops: the step from its last sample to its first is no
  // bigger than the steps inside the clip (no click at the seam).
  std::vector<int16_t> siren = synthesizeClip("siren", rate);
  int largestStep = 0;
  for (size_t i = 1; i < siren.size(); ++i)
    largestStep = std::max(largestStep, std::abs(static_cast<int>(siren[i]) - siren[i - 1]));
  EXPECT_LE(std::abs(static_cast<int>(siren.front()) - siren.back()), largestStep);
  EXPECT_TRUE(synthesizeClip("trumpet", rate).empty());
  EXPECT_EQ(synthesizeClip("click", rate), synthesizeClip("click", rate)) << "same clip every run";
}

// The mixer on SDL's dummy audio driver: no device, the same channels.
class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixer = std::make_unique<AudioMixer>(w.log());
    if (!mixer->deviceOpen()) GTEST_SKIP() << "no SDL audio, not even the dummy driver";
    w.loadJson("S", R"({"objects": [
      {"name": "Siren", "components": [{"type": "AudioSource", "clip": "siren", "loop": true, "volume": 0.5}]},
      {"name": "Odd", "components": [{"type": "AudioSource", "clip": "click"}]}]})");
  }
  void TearDown() override { mixer.reset(); }

  TestWorld w;
  std::unique_ptr<AudioMixer> mixer;
};

TEST_F(AudioMixerTest, PlaysWithVolumeAndAMissingListenerSilencesIt) {
  AudioSource& siren = w.get<AudioSource>("/Siren");
  mixer->play(siren);
  int ch = mixer->channelOf(siren);
  ASSERT_GE(ch, 0);
  EXPECT_EQ(mixer->channelVolume(ch), 64);

  mixer->setListenerLive(false);
  EXPECT_EQ(mixer->channelVolume(ch), 0);
  siren.setVolume(1.0f);  // goes to the null output of the test world
  mixer->volumeChanged(siren);
  EXPECT_EQ(mixer->channelVolume(ch), 0) << "still muted";
  mixer->setListenerLive(true);
  EXPECT_EQ(mixer->channelVolume(ch), 128);

  // Playing again restarts on one channel, never two.
  mixer->play(siren);
  EXPECT_GE(mixer->channelOf(siren), 0);
  int busy = 0;
  for (int c = 0; c < AudioMixer::kChannels; ++c) busy += Mix_Playing(c);
  EXPECT_EQ(busy, 1);

  mixer->stop(siren);
  EXPECT_EQ(mixer->channelOf(siren), -1);
}

TEST_F(AudioMixerTest, AnUnknownClipPlaysNothingAndIsReportedOnce) {
  w.log().setKeepLines(true);
  AudioSource& odd = w.get<AudioSource>("/Odd");
  odd.clip = "kazoo";  // no scene can name it; a behaviour could set it
  mixer->play(odd);
  mixer->play(odd);
  EXPECT_EQ(mixer->channelOf(odd), -1);
  EXPECT_EQ(w.log().count("info: audio: no clip named kazoo"), 1u);
}

}  // namespace
}  // namespace snow::test
