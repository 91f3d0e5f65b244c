#include "audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace snow {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small deterministic noise source: the same clip every run.
struct Noise {
  uint32_t state = 0x1234567u;
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

std::vector<int16_t> toSamples(const std::vector<double>& v, double gain) {
  double peak = 1e-9;
  for (double s : v) peak = std::max(peak, std::abs(s));
  std::vector<int16_t> out(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(v[i] / peak * gain, -1.0, 1.0) * 32767.0));
  return out;
}

std::vector<double> click(int rate) {
  std::vector<double> v(static_cast<size_t>(rate * 0.03));
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    v[i] = std::sin(2 * kPi * 2200 * t) * std::exp(-t * 180);
  }
  return v;
}

std::vector<double> crash(int rate) {
  std::vector<double> v(static_cast<size_t>(rate * 0.9));
  Noise n;
  double low = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    low += (n.next() - low) * 0.25;  // one-pole low-pass: crunch, not hiss
    double thump = std::sin(2 * kPi * (70 - 30 * t) * t) * std::exp(-t * 9);
    v[i] = low * std::exp(-t * 5) * 1.4 + thump;
  }
  return v;
}

// Rising and falling tone. Its frequency swings around a centre that makes a
// whole number of cycles over the clip, so the end meets the start.
std::vector<double> siren(int rate) {
  const double seconds = 2.0, centre = 875.0, swing = 225.0;
  std::vector<double> v(static_cast<size_t>(rate * seconds));
  double phase = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double f = centre + swing * std::sin(2 * kPi * t / seconds);
    v[i] = std::sin(phase) * 0.8 + std::sin(phase * 2) * 0.2;
    phase += 2 * kPi * f / rate;
  }
  return v;
}

// Four bars of arpeggios (C, A minor, F, G) at 120 beats a minute, eighth
// notes with a bass note each bar; every note dies away before the loop ends.
std::vector<double> music(int rate) {
  const double seconds = 8.0, eighth = 0.25;
  std::vector<double> v(static_cast<size_t>(rate * seconds), 0.0);
  const double chords[4][4] = {{261.63, 329.63, 392.00, 523.25},
                               {220.00, 261.63, 329.63, 440.00},
                               {174.61, 220.00, 261.63, 349.23},
                               {196.00, 246.94, 293.66, 392.00}};
  auto note = [&](double start, double freq, double length, double level) {
    size_t from = static_cast<size_t>(start * rate);
    size_t count = static_cast<size_t>(length * rate);
    for (size_t k = 0; k < count && from + k < v.size(); ++k) {
      double t = static_cast<double>(k) / rate;
      double env = std::min(1.0, t / 0.01) * std::exp(-t * 5.0) * (1.0 - t / length);
      v[from + k] += level * env * (std::sin(2 * kPi * freq * t) + 0.3 * std::sin(4 * kPi * freq * t));
    }
  };
  for (int bar = 0; bar < 4; ++bar) {
    note(bar * 2.0, chords[bar][0] / 2, 1.9, 0.6);
    for (int e = 0; e < 8; ++e) {
      static const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
      note(bar * 2.0 + e * eighth, chords[bar][pattern[e]], 0.6, 0.4);
    }
  }
  return v;
}

// Hiss of the water jet: band-limited noise with a slow surge, the surge a
// whole number of cycles over the clip.
std::vector<double> water(int rate) {
  const double seconds = 2.0;
  std::vector<double> v(static_cast<size_t>(rate * seconds));
  Noise n;
  double a = 0.0, b = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    a += (n.next() - a) * 0.5;
    b += (a - b) * 0.15;
    v[i] = (a - b) * (0.75 + 0.25 * std::sin(2 * kPi * 2 * t / seconds));
  }
  return v;
}

// The menus' tap: a short knock of two partials, lower and rounder than the
// gameplay tick so the menus sound like a different room.
std::vector<double> buttonClick(int rate) {
  std::vector<double> v(static_cast<size_t>(rate * 0.045));
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    v[i] = (std::sin(2 * kPi * 1250 * t) + 0.5 * std::sin(2 * kPi * 640 * t)) * std::exp(-t * 110);
  }
  return v;
}

// 9.6 seconds at 100 beats a minute: four bars of soft pad chords (F, D
// minor, B flat, C) under a bell melody of quarter notes. Pads swell in and
// out within their bar and every bell dies away before the loop ends, so the
// loop has no seam.
std::vector<double> menuMusic(int rate) {
  const double seconds = 9.6, bar = 2.4, beat = 0.6;
  std::vector<double> v(static_cast<size_t>(rate * seconds), 0.0);
  const double pads[4][3] = {{174.61, 220.00, 261.63},
                             {146.83, 174.61, 220.00},
                             {116.54, 146.83, 174.61},
                             {130.81, 164.81, 196.00}};
  const double melody[16] = {523.25, 440.00, 392.00, 440.00, 587.33, 523.25, 440.00, 349.23,
                             466.16, 440.00, 392.00, 349.23, 392.00, 440.00, 523.25, 392.00};
  for (int b = 0; b < 4; ++b) {
    size_t from = static_cast<size_t>(b * bar * rate);
    size_t count = static_cast<size_t>(bar * rate);
    for (size_t k = 0; k < count && from + k < v.size(); ++k) {
      double t = static_cast<double>(k) / rate;
      double env = std::sin(kPi * t / bar);  // 0 at both ends of the bar
      double s = 0.0;
      for (double f : pads[b]) s += std::sin(2 * kPi * f * t) + 0.2 * std::sin(2 * kPi * 2 * f * t);
      v[from + k] += 0.22 * env * env * s;
    }
  }
  for (int n = 0; n < 16; ++n) {
    size_t from = static_cast<size_t>(n * beat * rate);
    const double length = 0.7;
    size_t count = static_cast<size_t>(length * rate);
    for (size_t k = 0; k < count && from + k < v.size(); ++k) {
      double t = static_cast<double>(k) / rate;
      double env = std::min(1.0, t / 0.005) * std::exp(-t * 6.0) * (1.0 - t / length);
      double f = melody[n];
      v[from + k] += 0.5 * env * (std::sin(2 * kPi * f * t) + 0.25 * std::sin(2 * kPi * 3 * f * t));
    }
  }
  return v;
}

}  // namespace

std::vector<int16_t> synthesizeClip(std::string_view name, int sampleRate) {
  if (sampleRate <= 0) return {};
  if (name == "click") return toSamples(click(sampleRate), 0.7);
  if (name == "crash") return toSamples(crash(sampleRate), 0.9);
  if (name == "siren") return toSamples(siren(sampleRate), 0.6);
  if (name == "music") return toSamples(music(sampleRate), 0.5);
  if (name == "water") return toSamples(water(sampleRate), 0.6);
  if (name == "button_click") return toSamples(buttonClick(sampleRate), 0.6);
  if (name == "menu_music") return toSamples(menuMusic(sampleRate), 0.5);
  return {};
}

}  // namespace snow
