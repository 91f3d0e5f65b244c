// Command line and run loop of the snowfire program.
//   --headless        no window, null renderer and audio, fixed 1/60 s steps
//   --data-dir DIR    folder of settings.json (default: SDL's pref path)
//   --content DIR     content folder holding scenes/ (default: the shipped one)
//   --scene NAME      first scene (default MainMenu)
//   --seconds S       stop after S seconds of game time (0 < S <= kMaxRunSeconds)
//   --log FILE        also write the debug log to FILE
//   --frames N        stop after N frames (1 to kMaxRunFrames)
//   --screenshot FILE write the final frame as a PNG (windowed runs)
//   --gles            render through OpenGL ES 3.0
//   --window WxH      the window's size in pixels (default 1280x720)
//   --record FILE     write every input of the run to FILE (see RunRecord.h)
//   --replay FILE     play FILE back headless and check that it reproduces (on a
//                     data folder of its own: no --data-dir with it)
//   --seed N          the run's random seed (default: from entropy)
//   --autoplay        the autoplay bot plays from level 1 on
//   --autoplay-level N  the bot plays level N only
//   --autoplay-style S  how the bot plays: standard (the default) or novice
//   --stats           print one "stats:" line of frame times, draws and memory at the end
//   --help
// Exit status: 0 fine, 1 bad command line or data folder (or another game
// already running on it), 2 a scene file that does not load, 3 the bot
// failed a level (with --autoplay-level N: did not complete level N), 4 the
// final save failed (the last error line says so). With --replay: 2 a
// replay file that cannot be read (one error line, nothing else runs), 5 a
// replay that does not reproduce its recorded world, log and settings.
// Numbers are plain decimal digits; each option may be given once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace snow {

class Autoplay;
class RunRecorder;
class Engine;
class System;
class TestAdPlatform;
class RunStats;

// Longest run the command line asks for: a day of game time, or a day of
// frames at 60 a second.
constexpr double kMaxRunSeconds = 86400.0;
constexpr long long kMaxRunFrames = 86400LL * 60;

struct Options {
  bool headless = false;
  bool help = false;
  std::string dataDir;
  std::string contentDir;
  std::string scene = "MainMenu";
  std::optional<double> seconds;
  std::string logFile;
  // Windowed-run extras.
  std::optional<long> frames;
  std::string screenshot;
  bool gles = false;  // OpenGL ES 3.0 instead of desktop OpenGL 3.3 core
  int windowWidth = 1280, windowHeight = 720;  // --window
  // The autoplay bot: -1 off, 0 from level 1 on, N level N only.
  int autoplay = -1;
  // --autoplay-style novice: the bot plays at a first-timer's pace.
  bool autoplayNovice = false;
  // --level N: the gameplay scene at level N (1 to 10) in the level loader's test mode; 0 off.
  int level = 0;
  // Print the run's frame-time, draw and memory figures when it ends.
  bool stats = false;
  // Recorded runs.
  std::string recordFile;
  std::string replayFile;
  std::optional<uint32_t> seed;
};

// Parses argv; on error returns nullopt and sets `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usageText();
int runProgram(int argc, char** argv);

// Creates the data folder if missing and checks that it is a writable
// folder; on failure returns false and sets `error`.
bool prepareDataDir(const std::string& dir, std::string& error);

// The headless frame loop: fixed 1/60 s steps until --seconds of frame time
// have passed or the game asks to quit. Advances the ad platform's real-time
// clock before each frame; `bot`, if given, plays before every frame and the
// loop ends when it is done. Returns the exit status: 2 as soon as a
// requested scene fails to load, else 0.
// `stats`, if given, gets each frame's wall time. With `recorder`, every
// frame is recorded.
int runHeadless(Engine& engine, System& system, TestAdPlatform& ads, const Options& opt, Autoplay* bot = nullptr,
                RunStats* stats = nullptr, RunRecorder* recorder = nullptr);

}  // namespace snow
