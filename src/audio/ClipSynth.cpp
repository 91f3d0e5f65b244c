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

// Blends the last `fade` samples into the first ones and drops them, so a
// clip of noise loops without a click.
std::vector<double> seamless(std::vector<double> v, size_t fade) {
  if (fade * 2 > v.size()) return v;
  size_t n = v.size() - fade;
  for (size_t i = 0; i < fade; ++i) {
    double w = static_cast<double>(i) / static_cast<double>(fade);
    v[i] = v[i] * w + v[n + i] * (1.0 - w);
  }
  v.resize(n);
  return v;
}

// The truck's diesel at idle: a 45 Hz firing pulse with its harmonics and a
// lumpy 15 Hz beat, one second long. Every partial makes whole cycles over
// the clip, so it loops cleanly at any playback speed the mixer picks.
std::vector<double> engine(int rate) {
  std::vector<double> v(static_cast<size_t>(rate));
  Noise n;
  double rumble = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double s = 0.0;
    for (int k = 1; k <= 9; ++k) s += std::sin(2 * kPi * 45.0 * k * t + k * 0.7) / (k % 2 ? k : 2.0 * k);
    rumble += (n.next() - rumble) * 0.05;
    double beat = 0.8 + 0.2 * std::sin(2 * kPi * 15.0 * t);
    v[i] = s * beat + rumble * 0.6;
  }
  // The rumble is not periodic: fade its seam (the partials line up anyway).
  return seamless(v, static_cast<size_t>(rate * 0.02));
}

// Tyres sliding on ice: a wavering squeal over a band of hiss, 1 s.
std::vector<double> skid(int rate) {
  std::vector<double> v(static_cast<size_t>(rate * 1.1));
  Noise n;
  double a = 0.0, b = 0.0, phase = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    a += (n.next() - a) * 0.6;
    b += (a - b) * 0.2;
    double f = 1150.0 + 60.0 * std::sin(2 * kPi * 6.0 * t);
    phase += 2 * kPi * f / rate;
    v[i] = (a - b) * 0.8 + 0.45 * std::sin(phase) + 0.15 * std::sin(2.0 * phase);
  }
  return seamless(v, static_cast<size_t>(rate * 0.1));
}

// A fire's roar and crackle: low rumbling noise with sharp pops at random
// moments, 2 s.
std::vector<double> crackle(int rate) {
  std::vector<double> v(static_cast<size_t>(rate * 2.2), 0.0);
  Noise n;
  double low = 0.0, lower = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    low += (n.next() - low) * 0.08;
    lower += (low - lower) * 0.05;
    v[i] = (low - lower) * 1.5 + lower * 0.8;
  }
  for (int k = 0; k < 40; ++k) {
    size_t at = static_cast<size_t>((n.next() * 0.5 + 0.5) * static_cast<double>(v.size() - rate / 20));
    double level = 0.4 + 0.6 * (n.next() * 0.5 + 0.5);
    for (size_t j = 0; j < static_cast<size_t>(rate / 25); ++j) {
      double t = static_cast<double>(j) / rate;
      v[at + j] += level * n.next() * std::exp(-t * 300.0);
    }
  }
  return seamless(v, static_cast<size_t>(rate * 0.2));
}

// The hazard sensor's explosion: a deep falling thump under a long,
// darkening roar of noise, 2.2 s.
std::vector<double> explosion(int rate) {
  std::vector<double> v(static_cast<size_t>(rate * 2.2));
  Noise n;
  double low = 0.0, phase = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double cutoff = 0.5 * std::exp(-t * 2.5) + 0.02;
    low += (n.next() - low) * cutoff;
    phase += 2 * kPi * (25.0 + 40.0 * std::exp(-t * 4.0)) / rate;
    double attack = std::min(1.0, t / 0.004);
    v[i] = attack * (low * 1.6 * std::exp(-t * 1.6) + std::sin(phase) * 1.2 * std::exp(-t * 3.0));
  }
  return v;
}

// The robot's fist landing: a short thump with a crack on top, 0.25 s.
std::vector<double> punch(int rate) {
  std::vector<double> v(static_cast<size_t>(rate * 0.25));
  Noise n;
  double phase = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    phase += 2 * kPi * (60.0 + 70.0 * std::exp(-t * 30.0)) / rate;
    v[i] = std::sin(phase) * std::exp(-t * 18.0) + n.next() * 0.7 * std::exp(-t * 90.0);
  }
  return v;
}

// One step of the robot: a heavy thud, a metal clank and snow crunching
// under the foot, 0.22 s.
std::vector<double> footstep(int rate) {
  std::vector<double> v(static_cast<size_t>(rate * 0.22));
  Noise n;
  double crunch = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    crunch += (n.next() - crunch) * 0.35;
    double grains = (n.next() > 0.6 ? 1.0 : 0.3);
    v[i] = std::sin(2 * kPi * 75.0 * t) * std::exp(-t * 30.0) +
           0.35 * (std::sin(2 * kPi * 930.0 * t) + 0.6 * std::sin(2 * kPi * 1410.0 * t)) * std::exp(-t * 45.0) +
           0.5 * crunch * grains * std::exp(-t * 14.0);
  }
  return v;
}

// Notes one after another, each a bell-like tone (fundamental and a soft
// octave) with a quick attack and a decay; the last one rings longer.
std::vector<double> notes(int rate, const std::vector<double>& hz, double step, double ring) {
  const double total = step * static_cast<double>(hz.size() - 1) + ring;
  std::vector<double> v(static_cast<size_t>(rate * total));
  for (size_t k = 0; k < hz.size(); ++k) {
    const double begin = step * static_cast<double>(k);
    const double length = k + 1 == hz.size() ? ring : step * 1.6;
    for (size_t i = static_cast<size_t>(begin * rate); i < v.size(); ++i) {
      double t = static_cast<double>(i) / rate - begin;
      if (t > length) break;
      double env = std::min(1.0, t / 0.008) * std::exp(-t * 4.0 / length);
      v[i] += 0.6 * env * (std::sin(2 * kPi * hz[k] * t) + 0.3 * std::sin(4 * kPi * hz[k] * t));
    }
  }
  return v;
}

// The complete panel's jingle: C E G C' rising, the top note held.
std::vector<double> success(int rate) { return notes(rate, {523.25, 659.25, 783.99, 1046.5}, 0.13, 1.0); }

// The fail panel's sting: G F# D# down to a low C, slower, the last note held.
std::vector<double> failure(int rate) { return notes(rate, {392.0, 369.99, 311.13, 261.63}, 0.17, 0.6); }

// A blow that counted: a bright two-partial ding over the fist's thump.
std::vector<double> blowCounted(int rate) {
  std::vector<double> v(static_cast<size_t>(rate * 0.35));
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    v[i] = (std::sin(2 * kPi * 1318.5 * t) + 0.5 * std::sin(2 * kPi * 1975.5 * t)) * std::exp(-t * 11.0) *
           std::min(1.0, t / 0.003);
  }
  return v;
}

// A punch that counted nothing: a dull square-ish buzz, low and short.
std::vector<double> blowMissed(int rate) {
  std::vector<double> v(static_cast<size_t>(rate * 0.3));
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double s = std::sin(2 * kPi * 110.0 * t);
    v[i] = 0.7 * std::tanh(4.0 * s) * std::min(1.0, t / 0.005) * std::exp(-t * 9.0);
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
  if (name == "engine") return toSamples(engine(sampleRate), 0.6);
  if (name == "skid") return toSamples(skid(sampleRate), 0.5);
  if (name == "crackle") return toSamples(crackle(sampleRate), 0.6);
  if (name == "explosion") return toSamples(explosion(sampleRate), 0.95);
  if (name == "punch") return toSamples(punch(sampleRate), 0.8);
  if (name == "footstep") return toSamples(footstep(sampleRate), 0.6);
  if (name == "success") return toSamples(success(sampleRate), 0.7);
  if (name == "failure") return toSamples(failure(sampleRate), 0.7);
  if (name == "blow_counted") return toSamples(blowCounted(sampleRate), 0.6);
  if (name == "blow_missed") return toSamples(blowMissed(sampleRate), 0.6);
  return {};
}

}  // namespace snow
