// The windowed run of the program: an SDL2 window with the GL renderer, the
// ImGui UI, SDL2_mixer audio and SDL input, driving the same engine and
// scenes as the headless run. Open it before the engine is built (the
// engine plays through its audio()), then hand it the engine:
//   auto windowed = WindowedRun::open(log);      // null: no window, run headless
//   Engine engine(types, log, settings, system, windowed->audio());
//   int status = runWindowed(*windowed, engine, ads, options);
// The run stops on --seconds (real seconds of frames), --frames, a quit
// request or the window being closed; --screenshot FILE then writes the
// final frame as a PNG. The test ads advance on real frame time and show as
// placeholders; a click on the interstitial placeholder closes it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/Program.h"
#include "platform/Math.h"

namespace snow {

class AudioOutput;
class Autoplay;
class Engine;
class Log;
class TestAdPlatform;

class WindowedRun {
 public:
  // Opens the window, the UI and the audio; null (with one log line saying
  // why) when no window can be had.
  static std::unique_ptr<WindowedRun> open(Log& log);
  ~WindowedRun();
  AudioOutput& audio();
  // Hands over, once per drawn frame, the droplets in the air and where
  // water hit since the last frame; the particle field draws both.
  using WaterFeed = std::function<void(std::vector<Vec3>& droplets, std::vector<Vec3>& splashes)>;
  void setWaterFeed(WaterFeed feed);

  struct Parts;

 private:
  WindowedRun() = default;
  std::unique_ptr<Parts> parts_;
  friend int runWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, const Options& options,
                         Autoplay* bot);
};

// Runs frames until a stop condition; returns the exit status (2 if a scene
// file did not load, 1 if the screenshot could not be written, else 0).
// `bot`, if given, plays before every frame; the run ends when it is done.
int runWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, const Options& options,
                Autoplay* bot = nullptr);

}  // namespace snow
