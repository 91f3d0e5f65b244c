#include "app/Program.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/GameTypes.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "engine/SettingsMemory.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/System.h"
#include "platform/TypeRegistry.h"

#ifdef SNOWFIRE_HAVE_BACKENDS
#include "app/WindowedRun.h"
#endif

namespace snow {

namespace {
constexpr double kHeadlessStep = 1.0 / 60.0;  // fixed real dt of headless runs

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
         "  --seconds S       stop after S seconds of game time\n"
         "  --log FILE        also write the debug log to FILE\n"
         "  --frames N        stop after N frames\n"
         "  --screenshot FILE write the final frame as a PNG (needs a window)\n"
         "  --help            show this text\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* flag) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(flag) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      const std::string* v = value("--data-dir");
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else if (a == "--content") {
      const std::string* v = value("--content");
      if (!v) return std::nullopt;
      o.contentDir = *v;
    } else if (a == "--scene") {
      const std::string* v = value("--scene");
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--log") {
      const std::string* v = value("--log");
      if (!v) return std::nullopt;
      o.logFile = *v;
    } else if (a == "--seconds") {
      const std::string* v = value("--seconds");
      if (!v) return std::nullopt;
      char* end = nullptr;
      double s = std::strtod(v->c_str(), &end);
      if (end == v->c_str() || *end != '\0' || !(s >= 0.0)) {
        error = "--seconds needs a number of seconds, not " + *v;
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--frames") {
      const std::string* v = value("--frames");
      if (!v) return std::nullopt;
      char* end = nullptr;
      long n = std::strtol(v->c_str(), &end, 10);
      if (end == v->c_str() || *end != '\0' || n < 0) {
        error = "--frames needs a whole number of frames, not " + *v;
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--screenshot") {
      const std::string* v = value("--screenshot");
      if (!v) return std::nullopt;
      o.screenshot = *v;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return o;
}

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
  if (!opt.headless && !displayAvailable()) opt.headless = true;
  if (opt.contentDir.empty()) opt.contentDir = SNOWFIRE_DEFAULT_CONTENT_DIR;

  Log log;
  if (!opt.logFile.empty() && !log.openFile(opt.logFile)) {
    std::fprintf(stderr, "error: cannot open log file %s\n", opt.logFile.c_str());
    return 1;
  }

  TypeRegistry types;
  registerAllTypes(types);
  SettingsMemory settings;
  SystemNull system;
  AudioOutputNull audio;

  // --- windowed run (backends) ---
  AudioOutput* audioOut = &audio;
#ifdef SNOWFIRE_HAVE_BACKENDS
  // Declared before the engine so it outlives it. No window: headless.
  std::unique_ptr<WindowedRun> windowed = opt.headless ? nullptr : WindowedRun::open(log);
  if (windowed) audioOut = &windowed->audio();
  else opt.headless = true;
#endif
  int status = 0;
  if (opt.headless && !opt.screenshot.empty()) {
    log.error("--screenshot needs a window: no screenshot written");
    status = 1;
  }
  // --- end windowed run ---

  Engine engine(types, log, settings, system, *audioOut);
  engine.setContentDir(opt.contentDir);
  try {
    engine.loadSceneNow(opt.scene);
  } catch (const SceneError& e) {
    log.error(e.what());
    return 2;
  }
  log.info(std::string("started scene ") + opt.scene + (opt.headless ? " headless" : ""));

  // Headless: fixed steps as fast as the CPU allows. The stop time counts
  // frame time, which is game time while the game runs and keeps counting
  // while a panel has frozen it.
  bool ranWindowed = false;
#ifdef SNOWFIRE_HAVE_BACKENDS
  if (windowed) {
    status = runWindowed(*windowed, engine, opt);
    ranWindowed = true;
  }
#endif
  while (!ranWindowed && !system.quitRequested()) {
    if (opt.seconds && engine.clock().realTime() + 1e-9 >= *opt.seconds) break;
    if (opt.frames && static_cast<long>(engine.clock().frameCount()) >= *opt.frames) break;
    engine.frame(kHeadlessStep);
  }
  engine.quit();
  settings.flush();
  return status;
}

}  // namespace snow
