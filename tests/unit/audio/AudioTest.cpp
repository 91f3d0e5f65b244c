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

// A result panel's jingle is heard while the finished level's listener
// silences everything else, started before or after the mute.
TEST_F(AudioMixerTest, ASourceHeardOverThePanelsPlaysWithTheListenerOff) {
  AudioSource& siren = w.get<AudioSource>("/Siren");
  AudioSource& jingle = w.get<AudioSource>("/Odd");
  jingle.overPanels = true;
  jingle.loop = true;  // a click is over in 30 ms: looped, it is still playing when looked at
  mixer->play(siren);
  mixer->setListenerLive(false);
  mixer->play(jingle);
  ASSERT_GE(mixer->channelOf(jingle), 0);
  EXPECT_EQ(mixer->channelVolume(mixer->channelOf(siren)), 0);
  EXPECT_EQ(mixer->channelVolume(mixer->channelOf(jingle)), 128);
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

namespace snow::test {
namespace {

// Zero crossings upward per second of 16-bit samples at `rate`.
double frequencyOf(const std::vector<int16_t>& s, int channels, int rate) {
  int ups = 0;
  for (size_t i = static_cast<size_t>(channels); i < s.size(); i += static_cast<size_t>(channels))
    if (s[i - static_cast<size_t>(channels)] < 0 && s[i] >= 0) ++ups;
  return ups / (static_cast<double>(s.size() / static_cast<size_t>(channels)) / rate);
}

TEST(ResampleLoop, APitchOfTwoPlaysAnOctaveUpInEveryChannelAndLoops) {
  const int rate = 44100;
  std::vector<int16_t> tone(rate / 10);  // 0.1 s of 100 Hz: ten whole cycles
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<int16_t>(10000 * std::sin(2 * 3.14159265358979 * 100.0 * static_cast<double>(i) / rate));
  struct Case {
    double pitch, hz;
  };
  for (const Case& c : {Case{1.0, 100.0}, Case{2.0, 200.0}, Case{0.8, 80.0}, Case{2.6, 260.0}}) {
    SCOPED_TRACE(c.pitch);
    std::vector<int16_t> out(static_cast<size_t>(rate) * 2);  // one second, stereo
    double phase = 0.0;
    resampleLoop(tone, phase, c.pitch, out.data(), rate, 2);
    EXPECT_NEAR(frequencyOf(out, 2, rate), c.hz, 2.0);
    EXPECT_LT(phase, static_cast<double>(tone.size())) << "the read point wraps round the loop";
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]) << "both channels the same";
    // The mixer keeps its clips once, interleaved in the device's channels:
    // read from there (first sample of each frame), the result is the same.
    std::vector<int16_t> stereo(tone.size() * 2);
    for (size_t i = 0; i < tone.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = tone[i];
    std::vector<int16_t> fromStereo(out.size());
    double stereoPhase = 0.0;
    resampleLoop(stereo.data(), tone.size(), 2, stereoPhase, c.pitch, fromStereo.data(), rate, 2);
    EXPECT_EQ(fromStereo, out);
  }
}

TEST(DistanceGain, FullNearbyFainterFurtherSilentBeyondTheFarEdge) {
  struct Case {
    float distance, gain;
  };
  const Case cases[] = {{0, 1},     {5, 1},        {10, 0.5f * 40.0f / 45.0f}, {25, 0.2f * 25.0f / 45.0f},
                        {49.9f, 0.0f}, {50, 0},    {500, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    EXPECT_NEAR(distanceGain(c.distance, 5.0f, 50.0f), c.gain, 0.003f);
  }
  for (float d = 0.0f; d < 60.0f; d += 0.5f)
    EXPECT_GE(distanceGain(d, 5.0f, 50.0f), distanceGain(d + 0.5f, 5.0f, 50.0f)) << "never louder further off";
}

TEST_F(AudioMixerTest, ASpatialSourceFadesWithTheListenersDistance) {
  w.loadJson("S", R"({"objects": [
    {"name": "Fire", "position": [0, 0, 0], "components": [{"type": "AudioSource", "clip": "crackle", "loop": true,
      "spatial": true, "minDistance": 5, "maxDistance": 50}]}]})");
  AudioSource& fire = w.get<AudioSource>("/Fire");
  mixer->placeListener({0, 0, 3});
  mixer->play(fire);
  int ch = mixer->channelOf(fire);
  ASSERT_GE(ch, 0);
  EXPECT_EQ(mixer->channelVolume(ch), 128);
  mixer->placeListener({0, 0, 25});
  EXPECT_NEAR(mixer->channelVolume(ch), 128 * 0.2 * 25.0 / 45.0, 1.0);
  mixer->placeListener({60, 0, 0});
  EXPECT_EQ(mixer->channelVolume(ch), 0);
  mixer->placeListener({0, 0, 3});
  EXPECT_EQ(mixer->channelVolume(ch), 128) << "walking back, it is heard again";
}

}  // namespace
}  // namespace snow::test
