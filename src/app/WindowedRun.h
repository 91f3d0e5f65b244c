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
#include <string>
#include <vector>

#include "app/Program.h"
#include "platform/Math.h"

namespace snow {

class AudioOutput;
class Autoplay;
class Engine;
class Log;
class RunRecorder;
class RunReplayer;
class TestAdPlatform;
class RunStats;
class UiImGui;

// The line across the top of the screen while the last save failed.
constexpr const char* kSaveFailedNotice = "Progress not saved: the last save failed";

class WindowedRun {
 public:
  // Opens the window, the UI and the audio; null (with one log line saying
  // why) when no window can be had.
  // With `gles`, the renderer asks for OpenGL ES 3.0.
  // `width` and `height` are the window's size in pixels.
  static std::unique_ptr<WindowedRun> open(Log& log, bool gles = false, int width = 1280, int height = 720);
  ~WindowedRun();
  AudioOutput& audio();
  // The UI drawn over the scene (the page sets its safe area and reads its
  // layout).
  UiImGui& ui();
  // Hands over, once per drawn frame, the droplets in the air and where
  // water hit since the last frame; the particle field draws both.
  using WaterFeed = std::function<void(std::vector<Vec3>& droplets, std::vector<Vec3>& splashes)>;
  void setWaterFeed(WaterFeed feed);
  // Asked once per drawn frame for a line across the top of the screen
  // (empty: none): the program shows a failed save there.
  void setNotice(std::function<std::string()> notice);

  struct Parts;
  struct Loop;

 private:
  WindowedRun() = default;
  std::unique_ptr<Parts> parts_;
  std::unique_ptr<Loop> loop_;
  friend void beginWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, RunRecorder* recorder);
  friend bool stepWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, const Options& options,
                           const struct WindowedStep& step);
  friend int endWindowed(WindowedRun& window, Engine& engine, const Options& options);
  friend int runWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, const Options& options,
                         Autoplay* bot, RunStats* stats, RunRecorder* recorder);
  friend int replayWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, const Options& options,
                            RunReplayer& replayer);
};

// Runs frames until a stop condition; returns the exit status (2 if a scene
// file did not load, 1 if the screenshot could not be written, else 0).
// `bot`, if given, plays before every frame; the run ends when it is done.
// `stats`, if given, gets each frame's time (without the pacing pause) and
// what the renderer drew. With `recorder`, every frame is recorded.
int runWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, const Options& options,
                Autoplay* bot = nullptr, RunStats* stats = nullptr, RunRecorder* recorder = nullptr);

// The same run one frame at a time, for a host that owns the loop (the
// browser calls stepWindowed from its animation frames): beginWindowed once,
// stepWindowed until it returns false (the stop conditions of runWindowed),
// endWindowed once for the exit status.
struct WindowedStep {
  Autoplay* bot = nullptr;          // plays before the frame
  RunStats* stats = nullptr;        // gets the frame's time and draw counts
  RunRecorder* recorder = nullptr;  // records the frame
  // > 0: the frame's dt in seconds instead of the measured time (a bot in
  // the browser takes the headless run's steps).
  double fixedSeconds = 0.0;
  bool pace = false;  // sleep to about 60 frames a second without vsync
};
void beginWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, RunRecorder* recorder = nullptr);
bool stepWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, const Options& options,
                  const WindowedStep& step);
int endWindowed(WindowedRun& window, Engine& engine, const Options& options);

// A replay shown in the window: every recorded frame drawn as fast as it
// draws, nothing taken from the window's own input (a click or key does not
// change the run); --screenshot FILE then writes the last frame. Returns
// the exit status as runWindowed.
int replayWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, const Options& options,
                   RunReplayer& replayer);

}  // namespace snow
