// The snowfire program in a web page (emscripten, WebGL 2): the same engine,
// scenes, behaviours and bot as the desktop program, with the browser's
// seams. pre.js turns the page's URL parameters into the command line
// (?level=3&autoplay is --level 3 --autoplay), mounts the saved-progress
// folder /data from IndexedDB before main() runs and sends the log to the
// console and the page; the content folder is packed as /content.
//
// The browser owns the loop: main() builds the game on the heap and hands
// one frame at a time to the page's animation frames, so nothing blocks.
// The page never exits; when a run stops (a stop option, the bot done, a
// scene that does not load) the last line is "info: run ended (status N)".
// When the player leaves (the exit screen's Yes) the page shows its
// "thanks for playing" screen (snowfireLeave in pre.js).
//
// The page's script calls the snowfire* functions at the bottom: the back
// gesture, the portrait pause, the safe area, the tilt and the layout that
// the browser tests read.
#include <SDL.h>
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdPlatform.h"
#include "ads/TestAdPlatform.h"
#include "app/Program.h"
#include "app/RunStats.h"
#include "app/SystemSdl.h"
#include "app/TestLevel.h"
#include "app/WindowedRun.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "engine/SettingsFile.h"
#include "game/Autoplay.h"
#include "game/GameTypes.h"
#include "physics/PhysicsBullet.h"
#include "platform/Log.h"
#include "platform/PlayerSettings.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/Ui.h"
#include "platform/VehicleControls.h"
#include "ui/UiImGui.h"

namespace snow {
namespace {

// The bot plays on fixed steps of the headless run's length, so a level
// takes the same game time in the page as on the desktop.
constexpr double kBotStep = 1.0 / 60.0;
// How long of each animation frame the bot's undrawn steps may take.
constexpr double kBotStepsMilliseconds = 10.0;

// The settings file in the page's /data folder; every flush also stores the
// folder in IndexedDB (asynchronously: the browser keeps the write going
// after the frame returns).
class SettingsWeb : public SettingsFile {
 public:
  using SettingsFile::SettingsFile;
  bool flush() override {
    bool ok = SettingsFile::flush();
    EM_ASM({
      if (Module['snowfireSyncData']) Module['snowfireSyncData']();
    });
    return ok;
  }
};

struct BrowserGame {
  Options options;
  Log log;
  std::unique_ptr<WindowedRun> windowed;
  TypeRegistry types;
  std::unique_ptr<SettingsWeb> settings;
  std::unique_ptr<SystemSdl> system;
  std::unique_ptr<TestAdPlatform> ads;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsBullet> physics;
  std::unique_ptr<Autoplay> bot;
  std::unique_ptr<RunStats> stats;  // ?stats: one "stats:" line when the run ends
  bool ended = false;
};

// The page's memory for the stats line: the wasm heap in place of the
// process's resident size (a page has none to read), then what the browser
// tells of the page's JavaScript heap (Chromium's performance.memory; 0
// elsewhere).
std::string pageStatsLine(const RunStats& stats) {
  std::string line = stats.line();
  double jsHeap = EM_ASM_DOUBLE({
    return (performance.memory && performance.memory.usedJSHeapSize) ? performance.memory.usedJSHeapSize : 0;
  });
  char more[96];
  std::snprintf(more, sizeof more, ", js heap %.1f MB", jsHeap / (1024.0 * 1024.0));
  return line + more;
}

void endRun(BrowserGame& g, int status) {
  emscripten_cancel_main_loop();
  g.ended = true;
  status = std::max(status, endWindowed(*g.windowed, *g.engine, g.options));
  if (g.bot) {
    g.bot->endRun();
    if (status == 0) status = g.bot->exitStatus();
  }
  bool playerLeft = g.engine->system().quitRequested();
  g.engine->quit();
  if (!g.settings->flush()) g.log.error("settings: the progress of this run was not saved");
  if (g.stats) std::printf("%s\n", pageStatsLine(*g.stats).c_str());
  g.log.info("run ended (status " + std::to_string(status) + ")");
  if (playerLeft) {
    EM_ASM({
      if (Module['snowfireLeave']) Module['snowfireLeave']();
    });
  }
}

// Milliseconds the last drawn frames took inside the frame function (input,
// game, drawing commands) without the bot, for the browser tests to read:
// snowfireFrameMilliseconds().
struct FrameTimes {
  static constexpr int kCount = 120;
  double ms[kCount] = {};
  int next = 0;
  int filled = 0;
  void add(double value) {
    ms[next] = value;
    next = (next + 1) % kCount;
    if (filled < kCount) ++filled;
  }
  double mean() const {
    double sum = 0.0;
    for (int i = 0; i < filled; ++i) sum += ms[i];
    return filled ? sum / filled : 0.0;
  }
};
FrameTimes frameTimes;

// The game the page runs, for the page's calls below; null until it starts.
BrowserGame* theGame = nullptr;

// An SDL event as if the platform had sent it: it takes the same road as
// the desktop's (the back key, the app going to the background).
void pushEvent(SDL_Event e) { SDL_PushEvent(&e); }

const char* kindName(BoxKind k) {
  switch (k) {
    case BoxKind::Panel: return "panel";
    case BoxKind::Text: return "text";
    case BoxKind::Image: return "image";
    case BoxKind::Button: return "button";
    case BoxKind::HoldButton: return "hold";
    case BoxKind::SteeringWheel: return "wheel";
    case BoxKind::Joystick: return "joystick";
    case BoxKind::TiltMeter: return "tilt";
    case BoxKind::NativeAd: return "native ad";
    case BoxKind::Banner: return "banner";
    case BoxKind::Interstitial: return "interstitial";
    case BoxKind::Rewarded: return "rewarded";
  }
  return "?";
}

void browserFrame(void* arg) {
  BrowserGame& g = *static_cast<BrowserGame*>(arg);
  if (g.ended) return;
  double start = emscripten_get_now();
  bool going = true;
  WindowedStep step;
  step.stats = g.stats.get();
  if (g.bot) {
    // The bot plays as fast as the page allows, as headless on the desktop:
    // undrawn fixed steps for a part of the frame, then one drawn step.
    step.bot = g.bot.get();
    step.fixedSeconds = kBotStep;
    WindowedStep undrawn = step;
    undrawn.stats = nullptr;
    std::function<void()> present = std::move(g.engine->present);
    g.engine->present = nullptr;
    while (going && emscripten_get_now() - start < kBotStepsMilliseconds)
      going = stepWindowed(*g.windowed, *g.engine, *g.ads, g.options, undrawn);
    g.engine->present = std::move(present);
    if (going) going = stepWindowed(*g.windowed, *g.engine, *g.ads, g.options, step);
  } else {
    going = stepWindowed(*g.windowed, *g.engine, *g.ads, g.options, step);
    frameTimes.add(emscripten_get_now() - start);
  }
  if (!going) endRun(g, 0);
}

int startGame(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<Options> parsed = parseOptions(args, error);
  // Owned by the page for as long as it is open.
  BrowserGame* g = new BrowserGame();
  if (!parsed) {
    g->log.error(error);
    return 1;
  }
  g->options = *parsed;
  Options& opt = g->options;
  if (!prepareDataDir(opt.dataDir, error)) {
    g->log.error("--data-dir: " + error);
    return 1;
  }
  // WebGL 2 is OpenGL ES 3.0.
  g->windowed = WindowedRun::open(g->log, /*gles=*/true);
  if (!g->windowed) {
    g->log.error("this browser gives no WebGL 2 context");
    return 1;
  }
  registerAllTypes(g->types);
  g->settings = std::make_unique<SettingsWeb>(opt.dataDir, g->log);
  // The settings screen's choices (volumes, quality, scale, steering), as
  // the desktop program loads them. A page that has never stored a 3D
  // resolution follows its frame times: the canvas is at the device's full
  // pixel ratio and a phone's GPU may not hold its 3D view at that size.
  PlayerSettings::load(*g->settings);
  if (!g->settings->hasKey(PlayerSettings::resolutionScaleKey)) PlayerSettings::resolutionScale = 0;
  g->system = std::make_unique<SystemSdl>(g->log, false);
  g->ads = std::make_unique<TestAdPlatform>(&g->log);
  AdPlatform::install(g->ads.get());
  g->engine = std::make_unique<Engine>(g->types, g->log, *g->settings, *g->system, g->windowed->audio());
  g->engine->setContentDir(opt.contentDir);
  g->physics = std::make_unique<PhysicsBullet>(*g->engine);
  g->physics->attach();
  // The same first scene as the desktop program: with ?level=N the gameplay
  // scene at level N in the level loader's test mode.
  try {
    if (!loadFirstScene(*g->engine, opt.contentDir, opt.scene, opt.level, error)) {
      g->log.error(error);
      return 2;
    }
  } catch (const SceneError& e) {
    g->log.error(e.what());
    return 2;
  }
  g->log.info("started scene " + opt.scene + (opt.level > 0 ? " at level " + std::to_string(opt.level) : "") +
              " in the browser");
  if (opt.autoplay >= 0) g->bot = std::make_unique<Autoplay>(*g->engine, opt.autoplay, g->physics.get());
  if (g->bot && opt.autoplayNovice) g->bot->setStyle(Autoplay::Style::Novice);
  if (opt.stats) g->stats = std::make_unique<RunStats>();
  SettingsWeb* settings = g->settings.get();
  g->windowed->setNotice([settings] { return settings->saveFailed() ? std::string(kSaveFailedNotice) : std::string(); });
  beginWindowed(*g->windowed, *g->engine, *g->ads);
  theGame = g;
  // 0 fps: the browser's animation frames (requestAnimationFrame) drive it.
  emscripten_set_main_loop_arg(&browserFrame, g, 0, false);
  return 0;
}

}  // namespace
}  // namespace snow

extern "C" EMSCRIPTEN_KEEPALIVE double snowfireFrameMilliseconds() { return snow::frameTimes.mean(); }

// The back gesture (the page's history went back): the device's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void snowfireBackKey() {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  e.key.keysym.sym = SDLK_AC_BACK;
  snow::pushEvent(e);
}

// The page turned to portrait: a level pauses as when the app goes to the
// background.
extern "C" EMSCRIPTEN_KEEPALIVE void snowfireBackground() {
  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  snow::pushEvent(e);
}

// The phone's tilt as a steering angle in degrees (right positive), from
// the page's device orientation: the "Tilt" axis the tilt steering reads.
extern "C" EMSCRIPTEN_KEEPALIVE void snowfireSetTilt(float degrees) {
  if (!snow::theGame) return;
  snow::VehicleControls::tiltAvailable = true;
  snow::theGame->engine->input().setAxis("Tilt", degrees);
}

// What the truck steers by now (the "Steer" axis with the on-screen
// controls' part), for the browser tests.
extern "C" EMSCRIPTEN_KEEPALIVE float snowfireSteer() {
  return snow::theGame ? snow::theGame->engine->input().axis("Steer") : 0.0f;
}

// The browser's safe-area insets (CSS pixels: left, top, right, bottom).
extern "C" EMSCRIPTEN_KEEPALIVE void snowfireSetSafeArea(float left, float top, float right, float bottom) {
  if (!snow::theGame) return;
  snow::UiImGui& ui = snow::theGame->windowed->ui();
  snow::UiMetrics m = ui.metrics();
  m.insetLeft = left;
  m.insetTop = top;
  m.insetRight = right;
  m.insetBottom = bottom;
  ui.setMetrics(m);
}

// The last drawn frame's layout as JSON, in CSS pixels: one entry a box
// with its kind, rect, the text it shows and its size, and an entry of
// kind "help" with the help's lines while the controls help is open (the
// browser tests read it).
extern "C" EMSCRIPTEN_KEEPALIVE const char* snowfireLayout() {
  static std::string text;
  nlohmann::json out = nlohmann::json::array();
  if (snow::theGame) {
    const snow::UiImGui& ui = snow::theGame->windowed->ui();
    for (const snow::WidgetBox& b : ui.lastBoxes()) {
      std::string label = b.text;
      if (auto* t = dynamic_cast<snow::Text*>(b.widget))
        label = ui.touchMode() && !t->touchText.empty() ? t->touchText : t->text();
      if (auto* button = dynamic_cast<snow::Button*>(b.widget)) label = button->label;
      out.push_back({{"kind", snow::kindName(b.kind)},
                     {"name", b.widget ? b.widget->object().name() : std::string()},
                     {"rect", {b.rect.x0, b.rect.y0, b.rect.x1, b.rect.y1}},
                     {"text", label},
                     {"textPixels", b.textPixels}});
    }
    // The controls help, when it is open, as one more entry: its lines.
    if (ui.helpShown()) {
      std::string lines;
      for (const std::string& line : snow::helpLines(ui.lastBoxes(), ui.touchMode())) lines += line + "\n";
      out.push_back({{"kind", "help"}, {"name", ""}, {"rect", {0, 0, 0, 0}}, {"text", lines}, {"textPixels", 0}});
    }
  }
  text = out.dump();
  return text.c_str();
}

int main(int argc, char** argv) {
  int status = snow::startGame(argc, argv);
  if (status != 0) std::fprintf(stderr, "info: run ended (status %d)\n", status);
  return status;
}
