#include "app/Program.h"

#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <utility>

#include "ads/AdPlatform.h"
#include "ads/TestAdPlatform.h"
#include "app/RunStats.h"
#include "app/SystemSdl.h"
#include "app/TestLevel.h"
#include "engine/DataFolderLock.h"
#include "engine/Engine.h"
#include "engine/JsonFile.h"
#include "engine/SceneLoader.h"
#include "engine/SettingsFile.h"
#include "game/Autoplay.h"
#include "game/GameTypes.h"
#include "game/RunRecord.h"
#include "physics/PhysicsBullet.h"
#include "physics/WaterDroplets.h"
#include "platform/Audio.h"
#include "platform/AudioOutputNull.h"
#include "platform/Log.h"
#include "platform/PlayerSettings.h"
#include "platform/RandomSeed.h"
#include "platform/System.h"
#include "platform/TypeRegistry.h"

#ifdef SNOWFIRE_HAVE_BACKENDS
#include "app/WindowedRun.h"
#endif

namespace snow {

class WindowedRun;

namespace {
constexpr double kHeadlessStep = 1.0 / 60.0;  // fixed real dt of headless runs
constexpr int kSceneFileStatus = 2;           // a scene file that does not load
constexpr int kSaveFailedStatus = 4;          // the final save did not reach the disk
constexpr int kBadReplayStatus = 2;           // a replay file that cannot be read
constexpr int kReplayDiffersStatus = 5;       // a replay that does not reproduce

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}
}  // namespace

std::string usageText() {
  return "usage: snowfire [options]\n"
         "  --headless        run without a window (the default when no display is there)\n"
         "  --data-dir DIR    folder for settings.json (default: the user's data folder)\n"
         "  --content DIR     content folder holding scenes/ (default: the shipped one)\n"
         "  --scene NAME      first scene (default MainMenu)\n"
         "  --seconds S       stop after S seconds of game time (more than 0, at most 86400)\n"
         "  --log FILE        also write the debug log to FILE\n"
         "  --frames N        stop after N frames (1 to 5184000)\n"
         "  --screenshot FILE write the final frame as a PNG (needs a window)\n"
         "  --gles            render through OpenGL ES 3.0 (the fallback when desktop OpenGL 3.3 is missing)\n"
         "  --window WxH      the window's size in pixels (default 1280x720)\n"
         "  --record FILE     write every input of the run (and the bot's) to FILE\n"
         "  --replay FILE     play a recorded run back headless and check it reproduces (exit 5 if not)\n"
         "  --seed N          the run's random seed (default: drawn at start)\n"
         "  --autoplay        the bot plays from level 1 on, as far as it gets (within --seconds)\n"
         "  --autoplay-level N  the bot plays level N only; exit status 3 if it does not complete it\n"
         "  --autoplay-style S  how the bot plays: standard (the default) or novice (a first-timer's pace)\n"
         "  --level N         start the gameplay scene at level N (1 to 10); with --autoplay the bot plays it\n"
         "  --stats           at the end, print one line of frame times, draw calls, triangles and peak memory\n"
         "  --help            show this text\n";
}

namespace {
// Plain decimal digits, as a player types a count: no sign, space, base
// prefix or exponent (strtol would take " 5", "+5" and "0x10").
bool plainDigits(const std::string& v, size_t maxDigits) {
  return !v.empty() && v.size() <= maxDigits && v.find_first_not_of("0123456789") == std::string::npos;
}
// Digits with an optional fraction ("2", "0.5"), short enough that no
// value rounds to nothing (1e-320 is no number of seconds).
bool plainDecimal(const std::string& v) {
  size_t dot = v.find('.');
  if (dot == std::string::npos) return plainDigits(v, 16);
  return v.size() <= 16 && plainDigits(v.substr(0, dot), 16) && plainDigits(v.substr(dot + 1), 16);
}
// Where an option went: not one of this group's, taken, or refused (the
// error says why).
enum class Took { No, Yes, Failed };

// The command line and how far parseOptions has read it.
struct ArgCursor {
  const std::vector<std::string>& args;
  size_t i;
  std::string& error;

  // The option's value, the next argument; null, with `error` set, when
  // there is none.
  const std::string* value(const char* flag) {
    if (i + 1 >= args.size()) {
      error = std::string(flag) + " needs a value";
      return nullptr;
    }
    // An empty value would quietly mean the default (for --data-dir the
    // player's real save folder): it is an error like a missing one.
    if (args[i + 1].empty()) {
      error = std::string(flag) + " needs a value, not an empty one";
      return nullptr;
    }
    return &args[++i];
  }
};

// Options without a value.
Took parseSwitch(const std::string& a, Options& o) {
  if (a == "--headless") o.headless = true;
  else if (a == "--help" || a == "-h") o.help = true;
  else if (a == "--stats") o.stats = true;
  else if (a == "--autoplay") o.autoplay = 0;
  else if (a == "--gles") o.gles = true;
  else return Took::No;
  return Took::Yes;
}

// Folders, files and the first scene, taken as given.
Took parseName(const std::string& a, ArgCursor& c, Options& o) {
  static const std::pair<const char*, std::string Options::*> kNames[] = {
      {"--data-dir", &Options::dataDir}, {"--content", &Options::contentDir}, {"--scene", &Options::scene},
      {"--log", &Options::logFile},      {"--screenshot", &Options::screenshot},
  };
  for (const auto& [flag, field] : kNames) {
    if (a != flag) continue;
    const std::string* v = c.value(flag);
    if (!v) return Took::Failed;
    o.*field = *v;
    return Took::Yes;
  }
  return Took::No;
}

// How long the run goes: --seconds and --frames.
Took parseRunLength(const std::string& a, ArgCursor& c, Options& o) {
  if (a == "--seconds") {
    const std::string* v = c.value("--seconds");
    if (!v) return Took::Failed;
    // Bounded, so a run always ends: inf, nan and 1e309 are not numbers
    // of seconds.
    double s = plainDecimal(*v) ? std::strtod(v->c_str(), nullptr) : 0.0;
    if (!(s > 0.0) || s > kMaxRunSeconds) {
      c.error = "--seconds needs a number of seconds more than 0 and at most " +
                std::to_string(static_cast<long>(kMaxRunSeconds)) + ", not " + excerpt(*v);
      return Took::Failed;
    }
    o.seconds = s;
    return Took::Yes;
  }
  if (a == "--frames") {
    const std::string* v = c.value("--frames");
    if (!v) return Took::Failed;
    long long n = plainDigits(*v, 9) ? std::stoll(*v) : 0;
    if (n < 1 || n > kMaxRunFrames) {
      c.error = "--frames needs a whole number of frames from 1 to " + std::to_string(kMaxRunFrames) + ", not " +
                excerpt(*v);
      return Took::Failed;
    }
    o.frames = n;
    return Took::Yes;
  }
  return Took::No;
}

// The bot and the level: --autoplay-level, --autoplay-style and --level.
Took parseBotAndLevel(const std::string& a, ArgCursor& c, Options& o) {
  if (a == "--autoplay-level" || a == "--level") {
    const std::string* v = c.value(a.c_str());
    if (!v) return Took::Failed;
    long n = plainDigits(*v, 2) ? std::stol(*v) : 0;
    if (n < 1 || n > 10) {
      c.error = a + " needs a level from 1 to 10, not " + excerpt(*v);
      return Took::Failed;
    }
    (a == "--level" ? o.level : o.autoplay) = static_cast<int>(n);
    return Took::Yes;
  }
  if (a == "--autoplay-style") {
    const std::string* v = c.value("--autoplay-style");
    if (!v) return Took::Failed;
    if (*v != "standard" && *v != "novice") {
      c.error = "--autoplay-style is standard or novice, not " + *v;
      return Took::Failed;
    }
    o.autoplayNovice = *v == "novice";
    return Took::Yes;
  }
  return Took::No;
}

// The window's size: --window.
Took parseWindow(const std::string& a, ArgCursor& c, Options& o) {
  if (a != "--window") return Took::No;
  const std::string* v = c.value("--window");
  if (!v) return Took::Failed;
  int w = 0, h = 0;
  char tail = 0;
  if (std::sscanf(v->c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384) {
    c.error = "--window needs a size as WIDTHxHEIGHT, each from 64 to 16384 pixels, not " + *v;
    return Took::Failed;
  }
  o.windowWidth = w;
  o.windowHeight = h;
  return Took::Yes;
}

// Recorded runs: --record, --replay and --seed.
Took parseRecorded(const std::string& a, ArgCursor& c, Options& o) {
  if (a == "--record" || a == "--replay") {
    const std::string* v = c.value(a.c_str());
    if (!v) return Took::Failed;
    if (v->empty()) {
      c.error = a + " needs a file name";
      return Took::Failed;
    }
    (a == "--record" ? o.recordFile : o.replayFile) = *v;
    return Took::Yes;
  }
  if (a == "--seed") {
    const std::string* v = c.value("--seed");
    if (!v) return Took::Failed;
    unsigned long long n = plainDigits(*v, 10) ? std::stoull(*v) : UINT64_MAX;
    if (n > UINT32_MAX) {
      c.error = "--seed needs a whole number from 0 to 4294967295, not " + excerpt(*v);
      return Took::Failed;
    }
    o.seed = static_cast<uint32_t>(n);
    return Took::Yes;
  }
  return Took::No;
}

// Options that exclude or imply each other, once every one is read.
bool checkCombination(Options& o, std::string& error) {
  // A replay brings its own run: the bot's inputs, the scene and the seed are in the file.
  if (!o.replayFile.empty() && (!o.recordFile.empty() || o.autoplay >= 0 || o.seed)) {
    error = "--replay plays a recorded run as it was: no --record, --autoplay or --seed with it";
    return false;
  }
  if (o.autoplayNovice && o.autoplay < 0) {
    error = "--autoplay-style needs --autoplay, --autoplay-level or --level with --autoplay";
    return false;
  }
  // A replay starts at the level its record names.
  if (o.level > 0 && !o.replayFile.empty()) {
    error = "--replay starts the run as it was recorded: no --level with it";
    return false;
  }
  if (o.level > 0) {
    // The level is played in the gameplay scene, by the bot too (that level only).
    if (o.scene != "MainMenu" && o.scene != "GamePlay") {
      error = "--level starts the GamePlay scene, not " + o.scene;
      return false;
    }
    if (o.autoplay > 0 && o.autoplay != o.level) {
      error = "--level and --autoplay-level name different levels";
      return false;
    }
    o.scene = "GamePlay";
    if (o.autoplay == 0) o.autoplay = o.level;
  }
  return true;
}
}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  std::set<std::string> seen;
  ArgCursor c{args, 0, error};
  for (; c.i < args.size(); ++c.i) {
    const std::string& a = args[c.i];
    // An option given twice would silently keep one of the two values.
    if (!seen.insert(a == "-h" ? "--help" : a).second) {
      error = excerpt(a) + " is given twice";
      return std::nullopt;
    }
    Took took = parseSwitch(a, o);
    if (took == Took::No) took = parseName(a, c, o);
    if (took == Took::No) took = parseRunLength(a, c, o);
    if (took == Took::No) took = parseBotAndLevel(a, c, o);
    if (took == Took::No) took = parseWindow(a, c, o);
    if (took == Took::No) took = parseRecorded(a, c, o);
    if (took == Took::Failed) return std::nullopt;
    if (took == Took::No) {
      error = "unknown option " + excerpt(a);
      return std::nullopt;
    }
  }
  if (!checkCombination(o, error)) return std::nullopt;
  return o;
}

bool prepareDataDir(const std::string& dir, std::string& error) {
  namespace fs = std::filesystem;
  if (dir.empty()) {
    error = "the data folder name is empty";
    return false;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot create the data folder " + dir + ": " + ec.message();
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    error = "the data folder " + dir + " is not a folder";
    return false;
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    error = "the data folder " + dir + " is not writable: " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string defaultDataDir() {
  char* pref = SDL_GetPrefPath("Snowfire", "SnowfireRescue");
  if (!pref) return {};
  std::string dir = pref;
  SDL_free(pref);
  return dir;
}

int runHeadless(Engine& engine, System& system, TestAdPlatform& ads, const Options& opt, Autoplay* bot,
                RunStats* stats, RunRecorder* recorder) {
  // Fixed steps as fast as the CPU allows. The stop time counts frame time,
  // which is game time while the game runs and keeps counting while a panel
  // has frozen it.
  while (!system.quitRequested()) {
    if (opt.seconds && engine.clock().realTime() + 1e-9 >= *opt.seconds) break;
    if (opt.frames && static_cast<long>(engine.clock().frameCount()) >= *opt.frames) break;
    // The ad platform's clock runs on real time (a video plays while the
    // game is frozen); its completion reaches the game between frames.
    ads.advance(kHeadlessStep);
    // --- autoplay ---
    if (bot) {
      bot->beforeFrame();
      if (bot->done()) break;
    }
    // --- end autoplay ---
    if (recorder) recorder->beforeFrame(kHeadlessStep);
    auto frameStart = std::chrono::steady_clock::now();
    engine.frame(kHeadlessStep);
    if (stats)
      stats->addFrame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
    // No screen: an interstitial covers nothing. It closes in the frame it
    // showed, recorded as a player's tap on it, so the game's clock (which
    // an ad on screen holds) goes on.
    if (ads.screen().interstitial >= 0) {
      if (recorder) recorder->noteDismissInterstitial();
      ads.dismissInterstitial();
    }
    if (recorder) recorder->afterFrame();
    // A scene file that does not load stops the run, as at start-up.
    if (!engine.sceneLoadError().empty()) return kSceneFileStatus;
  }
  return 0;
}

namespace {

// --- recorded runs ---
// A replay file is read before anything else happens, so a bad one is
// one error line and nothing else. The replay runs headless on a data
// folder of its own holding the settings the recording started from.
// Returns 0 to go on, else the exit status.
int readReplay(Options& opt, RunRecord& replay, std::unique_ptr<TempReplayFolder>& replayFolder) {
  // A replay writes settings.json as its recording started: never into a
  // folder that may hold a player's save. One line, as for a bad replay.
  if (!opt.replayFile.empty() && !opt.dataDir.empty()) {
    std::fprintf(stderr, "error: --replay plays on a data folder of its own: no --data-dir with it\n");
    return 1;
  }
  if (!opt.replayFile.empty()) {
    std::string why;
    if (!loadRunRecord(opt.replayFile, replay, why)) {
      std::fprintf(stderr, "error: replay %s: %s\n", excerpt(opt.replayFile, 1024).c_str(), why.c_str());
      return kBadReplayStatus;
    }
    opt.scene = replay.scene;
    opt.level = replay.level;
    opt.contentDir = replay.contentDir;
    opt.seed = replay.seed;
    // Headless, unless a picture of its last frame is asked for.
    opt.headless = opt.screenshot.empty();
    opt.seconds.reset();
    opt.frames.reset();
    replayFolder = TempReplayFolder::create(why);
    if (!replayFolder) {
      std::fprintf(stderr, "error: replay %s: %s\n", excerpt(opt.replayFile, 1024).c_str(), why.c_str());
      return 1;
    }
    opt.dataDir = replayFolder->path;
  }
  return 0;
}
// --- end recorded runs ---

// The log file and the data folder, made ready and locked. Returns 0 to go
// on, else the exit status.
int openLogAndDataFolder(Options& opt, Log& log, DataFolderLock& folderLock) {
  std::string error;
  if (!opt.logFile.empty() && !log.openFile(opt.logFile)) {
    std::fprintf(stderr, "error: cannot open log file %s\n", opt.logFile.c_str());
    return 1;
  }

  if (opt.dataDir.empty()) {
    opt.dataDir = defaultDataDir();
    if (opt.dataDir.empty()) {
      log.error(std::string("no per-user data folder (") + SDL_GetError() + "); pass --data-dir DIR");
      return 1;
    }
  }
  if (!prepareDataDir(opt.dataDir, error)) {
    log.error("--data-dir: " + error);
    return 1;
  }
  // One game per data folder: a second one refuses to start rather than
  // race the first one's saves. Held until the final save is done.
  if (!folderLock.acquire(opt.dataDir, error)) {
    log.error(error);
    return 1;
  }
  return 0;
}

// --- recorded runs ---
// The recorder of a --record run; it listens from the first scene's load on.
std::unique_ptr<RunRecorder> makeRecorder(Engine& engine, Log& log, const Options& opt, bool shippedContent,
                                          const SettingsFile& settings, const WorldChecksum& checksum) {
  if (opt.recordFile.empty()) return nullptr;
  RunRecord header;
  header.build = buildFingerprint();
  header.content = contentFingerprint(opt.contentDir);
  header.scene = opt.scene;
  header.level = opt.level;
  header.contentDir = shippedContent ? std::string() : opt.contentDir;
  header.seed = runSeed();
  header.settingsBefore = settings.values();
  return std::make_unique<RunRecorder>(engine, log, std::move(header), checksum);
}
// --- end recorded runs ---

// The first scene, loaded; false (logged) when its file does not load.
bool startFirstScene(Engine& engine, Log& log, const Options& opt) {
  try {
    std::string sceneError;
    if (!loadFirstScene(engine, opt.contentDir, opt.scene, opt.level, sceneError)) {
      log.error(sceneError);
      return false;
    }
  } catch (const SceneError& e) {
    log.error(e.what());
    return false;
  }
  log.info(std::string("started scene ") + opt.scene + (opt.level > 0 ? " at level " + std::to_string(opt.level) : "") +
           (opt.headless ? " headless" : ""));
  return true;
}

// --- recorded runs ---
// After the final save: the record written, the replay compared with what
// was recorded. Returns the exit status these add.
int finishRecordedRun(const Options& opt, Log& log, const SettingsFile& settings, std::unique_ptr<RunRecorder>& recorder,
                      std::unique_ptr<RunReplayer>& replayer, const RunRecord& replay) {
  int status = 0;
  std::string error;
  if (recorder) {
    std::string text = writeRunRecord(recorder->finish(settings.values()));
    if (!writeTextFile(opt.recordFile, text, error)) {
      std::fprintf(stderr, "error: --record %s: %s\n", opt.recordFile.c_str(), error.c_str());
      status = std::max(status, 1);
    }
  }
  if (replayer) {
    std::string difference = replayer->compare(settings.values());
    std::string thisBuild = buildFingerprint(), thisContent = contentFingerprint(opt.contentDir);
    bool sameBuild = thisBuild == replay.build && thisContent == replay.content;
    replayer.reset();  // the comparison is made; the line below is not part of the run
    if (difference.empty()) {
      log.info("replay " + opt.replayFile + " reproduces its " + std::to_string(replay.frames.size()) + " frames" +
               (sameBuild ? "" : " (recorded by another build)"));
    } else {
      if (sameBuild)
        log.error("replay " + opt.replayFile + " does not reproduce: " + difference);
      else
        log.error("replay " + opt.replayFile + " was recorded by another build (build " + excerpt(replay.build) + ", content " +
                  excerpt(replay.content) + "; this is build " + thisBuild + ", content " + thisContent +
                  ") and no longer matches: " + difference);
      status = std::max(status, kReplayDiffersStatus);
    }
  }
  return status;
}
// --- end recorded runs ---

}  // namespace

namespace {

// The chosen loop, until the run ends: a replay's, the window's or the
// headless one. Returns the exit status.
int runLoop([[maybe_unused]] WindowedRun* windowed, Engine& engine, System& system, TestAdPlatform& ads, const Options& opt,
            Autoplay* bot, RunStats* stats, RunRecorder* recorder, RunReplayer* replayer, Log& log) {
  int status = 0;
  bool ranWindowed = false;
  // --- recorded runs ---
  if (replayer) {
    bool shown = false;
#ifdef SNOWFIRE_HAVE_BACKENDS
    if (windowed) {
      status = std::max(status, replayWindowed(*windowed, engine, ads, opt, *replayer));
      shown = true;
    }
#endif
    if (!shown)
      while (replayer->step())
        if (!engine.sceneLoadError().empty()) break;
    replayer->finishFrames();
    ranWindowed = true;  // the replay was the run: no other loop
  }
  // --- end recorded runs ---
#ifdef SNOWFIRE_HAVE_BACKENDS
  if (windowed && !replayer) {
    status = std::max(status, runWindowed(*windowed, engine, ads, opt, bot, stats, recorder));
    ranWindowed = true;
  }
#endif
  if (!ranWindowed) {
    if (!opt.headless) log.info("no windowed run in this build; running headless");
    status = std::max(status, runHeadless(engine, system, ads, opt, bot, stats, recorder));
  }
  return status;
}

// --- recorded runs ---
// A replay's settings as its recording started, and the run's random seed.
// False (logged) when the settings cannot be written.
bool seedRun(const Options& opt, const RunRecord& replay, Log& log) {
  std::string error;
  if (!opt.replayFile.empty() && !writeSettingsFile(opt.dataDir, replay.settingsBefore, error)) {
    log.error("replay " + opt.replayFile + ": " + error);
    return false;
  }
  setRunSeed(opt.seed ? *opt.seed : std::random_device{}());
  return true;
}
// --- end recorded runs ---

#ifdef SNOWFIRE_HAVE_BACKENDS
// What the window shows beside the scene and the UI.
void connectWindow(WindowedRun& windowed, const SettingsFile& settings, PhysicsBullet& physics) {
  // A save that failed (a full disk) is on screen until a later one goes
  // through, so the player does not play on as if progress were kept.
  windowed.setNotice([&settings] { return settings.saveFailed() ? std::string(kSaveFailedNotice) : std::string(); });
  // The water in the air is drawn with the particles.
  windowed.setWaterFeed([&physics](std::vector<Vec3>& drops, std::vector<Vec3>& splashes) {
    for (const Droplet& d : physics.droplets().live()) drops.push_back(d.position);
    physics.droplets().takeSplashes(splashes);
  });
}
#endif

// Once the loop is over: the stats line, the bot's summary, the engine's
// quit and the final save. Returns the exit status.
int endRun(Engine& engine, SettingsFile& settings, Log& log, Autoplay* bot, RunStats* stats, int status) {
  if (stats) {
    std::printf("%s\n", stats->line().c_str());
    std::fflush(stdout);
  }
  // --- autoplay ---
  if (bot) {
    bot->endRun();
    if (status == 0) status = bot->exitStatus();
  }
  // --- end autoplay ---
  engine.quit();
  // The final save: a failure here loses the run's progress, so it is the
  // last error line and the exit status says so.
  if (!settings.flush()) {
    log.error("settings: the progress of this run was not saved to " + settings.path());
    status = std::max(status, kSaveFailedStatus);
  }
  return status;
}

// The game itself, once the command line, the replay and the data folder
// are ready: the services, the first scene, the loop, the final save.
// Returns the exit status.
int playRun(Options& opt, bool shippedContent, const RunRecord& replay, Log& log) {
  // --- windowed run (backends) ---
  // Opened before the services so that a display without a usable window
  // runs everything headless; declared before the engine so it outlives it.
  WindowedRun* window = nullptr;
#ifdef SNOWFIRE_HAVE_BACKENDS
  std::unique_ptr<WindowedRun> windowed = opt.headless ? nullptr : WindowedRun::open(log, opt.gles, opt.windowWidth, opt.windowHeight);
  if (!windowed) opt.headless = true;
  window = windowed.get();
#endif
  int status = 0;
  if (opt.headless && !opt.screenshot.empty()) {
    log.error("--screenshot needs a window: no screenshot written");
    status = 1;
  }
  // --- end windowed run ---

  TypeRegistry types;
  registerAllTypes(types);
  if (!seedRun(opt, replay, log)) return 1;
  SettingsFile settings(opt.dataDir, log);
  // The settings screen's choices (volumes, quality, scale, steering).
  PlayerSettings::load(settings);
  SystemSdl system(log, opt.headless);
  AudioOutputNull audio;
  TestAdPlatform ads(&log);
  AdPlatform::install(&ads);
  struct Uninstall {
    ~Uninstall() { AdPlatform::install(nullptr); }
  } uninstall;

  AudioOutput* audioOut = &audio;
#ifdef SNOWFIRE_HAVE_BACKENDS
  if (windowed) audioOut = &windowed->audio();
#endif
  Engine engine(types, log, settings, system, *audioOut);
  engine.setContentDir(opt.contentDir);
  // --- physics ---
  // The Bullet layer steps in both runs, so triggers, contacts and the water
  // jet's reports come from real bodies. Declared after the engine so that
  // it goes first.
  PhysicsBullet physics(engine);
  physics.attach();
  // --- end physics ---
  // --- recorded runs ---
  // Both listen from the first scene's load on.
  WorldChecksum checksum = [&engine, &physics] { return worldChecksum(engine, physics); };
  std::unique_ptr<RunRecorder> recorder = makeRecorder(engine, log, opt, shippedContent, settings, checksum);
  std::unique_ptr<RunReplayer> replayer =
      opt.replayFile.empty() ? nullptr : std::make_unique<RunReplayer>(engine, ads, replay, checksum);
  // --- end recorded runs ---
  if (!startFirstScene(engine, log, opt)) return kSceneFileStatus;
  // --- autoplay ---
  std::unique_ptr<Autoplay> bot =
      opt.autoplay >= 0 ? std::make_unique<Autoplay>(engine, opt.autoplay, &physics) : nullptr;
  if (bot && opt.autoplayNovice) bot->setStyle(Autoplay::Style::Novice);
  // --- end autoplay ---

  std::unique_ptr<RunStats> stats = opt.stats ? std::make_unique<RunStats>() : nullptr;
#ifdef SNOWFIRE_HAVE_BACKENDS
  if (windowed) connectWindow(*windowed, settings, physics);
#endif
  status = std::max(status, runLoop(window, engine, system, ads, opt, bot.get(), stats.get(), recorder.get(),
                                    replayer.get(), log));
  status = endRun(engine, settings, log, bot.get(), stats.get(), status);
  return std::max(status, finishRecordedRun(opt, log, settings, recorder, replayer, replay));
}

}  // namespace

int runProgram(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<Options> parsed = parseOptions(args, error);
  if (!parsed) {
    std::fprintf(stderr, "error: %s\n%s", error.c_str(), usageText().c_str());
    return 1;
  }
  Options opt = *parsed;
  if (opt.help) {
    std::cout << usageText();
    return 0;
  }
  RunRecord replay;
  std::unique_ptr<TempReplayFolder> replayFolder;
  if (int status = readReplay(opt, replay, replayFolder)) return status;
  if (!opt.headless && !displayAvailable()) opt.headless = true;
  const bool shippedContent = opt.contentDir.empty();
  if (opt.contentDir.empty()) opt.contentDir = SNOWFIRE_DEFAULT_CONTENT_DIR;

  Log log;
  DataFolderLock folderLock;
  if (int status = openLogAndDataFolder(opt, log, folderLock)) return status;
  return playRun(opt, shippedContent, replay, log);
}

}  // namespace snow
