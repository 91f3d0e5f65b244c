#include "app/WindowedRun.h"

#include <SDL.h>

#include <algorithm>

#include "ads/TestAdPlatform.h"
#include "app/FramePresenter.h"
#include "app/RunStats.h"
#include "audio/AudioMixer.h"
#include "engine/Engine.h"
#include "game/Autoplay.h"
#include "game/FocusPause.h"
#include "game/RunRecord.h"
#include "input/SdlInput.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/PlayerSettings.h"
#include "render/RendererGl.h"
#include "render/Screenshot.h"
#include "ui/UiImGui.h"

namespace snow {

namespace {

// A frame longer than this (a stall, a dragged window) counts as this long,
// so the game never jumps a whole second ahead in one step.
constexpr double kMaxFrameSeconds = 0.1;
// Without vsync (Xvfb, some drivers) the loop sleeps to about this rate.
constexpr double kMinFrameSeconds = 1.0 / 60.0;

// What the test-ads platform shows on screen; native ads the UI finds in
// their NativeAdView on its own.
AdScreenView adScreenOf(const TestAdPlatform& ads) {
  AdScreenView v;
  v.bannerShown = ads.screen().bannerShown;
  v.interstitialPlacement = ads.screen().interstitial;
  v.rewardedPlaying = ads.screen().rewardedPlaying;
  return v;
}

}  // namespace

struct WindowedRun::Parts {
  std::unique_ptr<RendererGl> renderer;
  std::unique_ptr<UiImGui> ui;
  std::unique_ptr<AudioMixer> audio;
  SdlInput input;
  std::unique_ptr<FramePresenter> presenter;
};

std::unique_ptr<WindowedRun> WindowedRun::open(Log& log, bool gles, int width, int height) {
  std::unique_ptr<WindowedRun> w(new WindowedRun());
  w->parts_ = std::make_unique<Parts>();
  std::string error;
  WindowSettings settings;
  settings.gles = gles;
  settings.width = width;
  settings.height = height;
  OpenFailure failure = OpenFailure::None;
  w->parts_->renderer = RendererGl::open(settings, error, &failure);
  if (!w->parts_->renderer) {
    // No window on this machine is news; a shader of ours that does not
    // build is a fault, and says so as one.
    if (failure == OpenFailure::Resources)
      log.error("window: " + error + "; running headless");
    else
      log.info("window: " + error + "; running headless");
    return nullptr;
  }
  if (w->parts_->renderer->api() == GlApi::Es)
    log.info("window: " + w->parts_->renderer->versionText() + (gles ? "" : " (no desktop OpenGL 3.3 core)"));
  w->parts_->ui = UiImGui::open(*w->parts_->renderer, log, error);
  if (!w->parts_->ui) {
    log.info("window: " + error + "; running headless");
    return nullptr;
  }
  w->parts_->audio = std::make_unique<AudioMixer>(log);
  w->parts_->presenter = std::make_unique<FramePresenter>(*w->parts_->renderer, *w->parts_->ui, w->parts_->audio.get());
  // Game controllers: SDL's own mapping database (and SDL_GAMECONTROLLERCONFIG);
  // pads already plugged in arrive as device-added events like later ones.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log.info(std::string("no game controllers: ") + SDL_GetError());
  return w;
}

WindowedRun::~WindowedRun() {
  if (!parts_) return;
  parts_->presenter.reset();
  // UI before the renderer: ImGui's GL objects live in the renderer's context.
  parts_->ui.reset();
  parts_->renderer.reset();
  parts_->audio.reset();
}

AudioOutput& WindowedRun::audio() { return *parts_->audio; }

UiImGui& WindowedRun::ui() { return *parts_->ui; }

void WindowedRun::setWaterFeed(WaterFeed feed) { parts_->presenter->waterFeed = std::move(feed); }

void WindowedRun::setNotice(std::function<std::string()> notice) { parts_->ui->notice = std::move(notice); }

namespace {

// One presented frame with the window's pointer and fingers, then an
// optional screenshot of it.
bool presentFrame(WindowedRun::Parts& p, Engine& engine, bool interact, const std::string& capturePath, Log& log) {
  FramePresenter::Capture shot;
  bool ok = p.presenter->present(engine, p.input.pointer(), p.input.touches(), interact,
                                 capturePath.empty() ? nullptr : &shot);
  p.input.endFrame();
  if (capturePath.empty()) return true;
  ok = ok && writePng(capturePath, shot.rgba, shot.width, shot.height);
  if (ok)
    log.info("screenshot " + capturePath + " (" + std::to_string(shot.width) + "x" + std::to_string(shot.height) + ")");
  else
    log.error("screenshot " + capturePath + " could not be written");
  return ok;
}

}  // namespace

struct WindowedRun::Loop {
  double ticks = 0.0;  // performance-counter ticks per second
  Uint64 last = 0;
  long frames = 0;
  bool closed = false;
};

void beginWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, RunRecorder* recorder) {
  WindowedRun::Parts& p = *window.parts_;
  p.ui->adScreen = [&ads] { return adScreenOf(ads); };
  p.ui->dismissInterstitial = [&ads, recorder] {
    if (recorder) recorder->noteDismissInterstitial();
    ads.dismissInterstitial();
  };
  p.ui->input = &engine.input();
  engine.present = [&p, &engine] { presentFrame(p, engine, true, {}, engine.log()); };
  window.loop_ = std::make_unique<WindowedRun::Loop>();
  window.loop_->ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  window.loop_->last = SDL_GetPerformanceCounter();
}

bool stepWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, const Options& options,
                  const WindowedStep& step) {
  WindowedRun::Parts& p = *window.parts_;
  WindowedRun::Loop& loop = *window.loop_;
  auto uiAt = [&](float x, float y) { return p.ui->catchesPointer(x, y); };
  if (loop.closed || engine.system().quitRequested()) return false;
  if (options.seconds && engine.clock().realTime() + 1e-9 >= *options.seconds) return false;
  if (options.frames && loop.frames >= *options.frames) return false;
  // Input first: the frame's updates read what arrived since the last one.
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(p.renderer->window(), &windowW, &windowH);
  p.input.setWindowSize(static_cast<float>(windowW), static_cast<float>(windowH));
  bool stalled = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) loop.closed = true;
    p.ui->processEvent(e);
    p.input.handleEvent(e, engine.input(), uiAt);
    // Which pad came or went, for a player's bug report (not part of a recorded run).
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
      const char* name = SDL_GameControllerNameForIndex(e.cdevice.which);
      engine.log().info(std::string("pad: connected ") + (name ? name : "(no name)"));
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
      engine.log().info("pad: disconnected");
    }
    if (SdlInput::isBackgroundEvent(e)) {
      if (step.recorder) step.recorder->noteBackground();
      pauseForBackground(engine);
    }
    if (SdlInput::isForegroundEvent(e)) stalled = true;
  }
  if (loop.closed) return false;
  // Minimised, nothing is seen: wait for the window to come back instead
  // of spinning frames nobody watches.
  if (SDL_GetWindowFlags(p.renderer->window()) & SDL_WINDOW_MINIMIZED) {
    SDL_WaitEventTimeout(nullptr, 100);
    return true;
  }
  Uint64 now = SDL_GetPerformanceCounter();
  double dt = std::clamp(static_cast<double>(now - loop.last) / loop.ticks, 0.0, kMaxFrameSeconds);
  // Back from the background the clock has run on: the first frame counts
  // one normal step, not the time away.
  if (stalled) dt = kMinFrameSeconds;
  if (step.fixedSeconds > 0.0) dt = step.fixedSeconds;
  loop.last = now;
  p.input.beforeFrame(engine.input(), dt);
  // The ad platform's clock runs on real time (a video plays while the
  // game is frozen); its completion reaches the game between frames.
  ads.advance(dt);
  // --- autoplay ---
  if (step.bot) {
    step.bot->beforeFrame();
    if (step.bot->done()) return false;
  }
  // --- end autoplay ---
  if (step.recorder) step.recorder->beforeFrame(dt);
  engine.frame(dt);
  // The bot closes an interstitial in the frame it showed, as a quick tap
  // would (recorded as that tap): the game's clock stands while one is up.
  if (step.bot && ads.screen().interstitial >= 0) {
    if (step.recorder) step.recorder->noteDismissInterstitial();
    ads.dismissInterstitial();
  }
  if (step.recorder) step.recorder->afterFrame();
  ++loop.frames;
  // A scene file that does not load stops the program (status 2).
  if (!engine.sceneLoadError().empty()) return false;
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / loop.ticks;
  // The auto resolution scale follows the frames' own times.
  if (PlayerSettings::resolutionScale == 0)
    p.presenter->scaler.addFrame(spent * 1000.0);
  else
    p.presenter->scaler.reset();
  if (step.stats) {
    Renderer::DrawStats drawn = p.renderer->lastDrawStats();
    step.stats->addFrame(spent * 1000.0, drawn.drawCalls, drawn.triangles);
  }
  if (step.pace && spent < kMinFrameSeconds) SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - spent) * 1000.0));
  return true;
}

int endWindowed(WindowedRun& window, Engine& engine, const Options& options) {
  WindowedRun::Parts& p = *window.parts_;
  engine.present = nullptr;
  p.ui->adScreen = nullptr;
  p.ui->input = nullptr;
  p.ui->dismissInterstitial = nullptr;
  window.loop_.reset();

  int status = engine.sceneLoadError().empty() ? 0 : 2;
  if (!options.screenshot.empty()) {
    // The final state drawn once more, without letting the pointer click.
    if (!presentFrame(p, engine, false, options.screenshot, engine.log())) status = std::max(status, 1);
  }
  return status;
}

int runWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, const Options& options, Autoplay* bot,
                RunStats* stats, RunRecorder* recorder) {
  beginWindowed(window, engine, ads, recorder);
  WindowedStep step;
  step.bot = bot;
  step.stats = stats;
  step.recorder = recorder;
  step.pace = true;
  while (stepWindowed(window, engine, ads, options, step)) {
  }
  return endWindowed(window, engine, options);
}

int replayWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, const Options& options,
                   RunReplayer& replayer) {
  WindowedRun::Parts& p = *window.parts_;
  Log& log = engine.log();
  p.ui->adScreen = [&ads] { return adScreenOf(ads); };
  engine.present = [&] { presentFrame(p, engine, false, {}, log); };
  bool closed = false;
  while (!closed) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) closed = true;
    if (closed || !replayer.step() || !engine.sceneLoadError().empty()) break;
  }
  engine.present = nullptr;
  p.ui->adScreen = nullptr;
  int status = engine.sceneLoadError().empty() ? 0 : 2;
  if (!options.screenshot.empty() && !presentFrame(p, engine, false, options.screenshot, log))
    status = std::max(status, 1);
  return status;
}

}  // namespace snow
