#include "app/WindowedRun.h"

#include <SDL.h>

#include <algorithm>

#include "ads/TestAdPlatform.h"
#include "app/Autoplay.h"
#include "audio/AudioMixer.h"
#include "engine/Engine.h"
#include "input/SdlInput.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "render/DrawList.h"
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
};

std::unique_ptr<WindowedRun> WindowedRun::open(Log& log) {
  std::unique_ptr<WindowedRun> w(new WindowedRun());
  w->parts_ = std::make_unique<Parts>();
  std::string error;
  w->parts_->renderer = RendererGl::open(WindowSettings{}, error);
  if (!w->parts_->renderer) {
    log.info("window: " + error + "; running headless");
    return nullptr;
  }
  w->parts_->ui = UiImGui::open(*w->parts_->renderer, log, error);
  if (!w->parts_->ui) {
    log.info("window: " + error + "; running headless");
    return nullptr;
  }
  w->parts_->audio = std::make_unique<AudioMixer>(log);
  return w;
}

WindowedRun::~WindowedRun() {
  if (!parts_) return;
  // UI before the renderer: ImGui's GL objects live in the renderer's context.
  parts_->ui.reset();
  parts_->renderer.reset();
  parts_->audio.reset();
}

AudioOutput& WindowedRun::audio() { return *parts_->audio; }

namespace {

// One presented frame: the 3D scene, the UI over it, the fade over
// everything, then an optional read-back before the frame is shown.
bool presentFrame(WindowedRun::Parts& p, Engine& engine, bool interact, const std::string& capturePath, Log& log) {
  const std::vector<Component*>& live = engine.liveComponents();
  // The engine's output counts live listeners as they come and go.
  p.audio->setListenerLive(p.audio->audible());
  p.renderer->drawScene(collectDrawList(live, engine.mainCamera()));
  p.ui->setPointer(p.input.pointer());
  p.ui->draw(live, interact);
  p.input.endFrame();
  p.renderer->drawFade(engine.fade().amount());
  bool ok = true;
  if (!capturePath.empty()) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    ok = p.renderer->readPixels(pixels, w, h) && writePng(capturePath, pixels, w, h);
    if (ok)
      log.info("screenshot " + capturePath + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    else
      log.error("screenshot " + capturePath + " could not be written");
  }
  p.renderer->present();
  return ok;
}

}  // namespace

struct WindowedRun::Loop {
  double ticks = 0.0;  // performance-counter ticks per second
  Uint64 last = 0;
  long frames = 0;
  bool closed = false;
};

void beginWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads) {
  WindowedRun::Parts& p = *window.parts_;
  p.ui->adScreen = [&ads] { return adScreenOf(ads); };
  p.ui->dismissInterstitial = [&ads] { ads.dismissInterstitial(); };
  p.ui->input = &engine.input();
  engine.present = [&p, &engine] { presentFrame(p, engine, true, {}, engine.log()); };
  window.loop_ = std::make_unique<WindowedRun::Loop>();
  window.loop_->ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  window.loop_->last = SDL_GetPerformanceCounter();
}

bool stepWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, const Options& options, Autoplay* bot,
                  double fixedStep) {
  WindowedRun::Parts& p = *window.parts_;
  WindowedRun::Loop& loop = *window.loop_;
  auto uiAt = [&](float x, float y) { return p.ui->catchesPointer(x, y); };
  if (loop.closed || engine.system().quitRequested()) return false;
  if (options.seconds && engine.clock().realTime() + 1e-9 >= *options.seconds) return false;
  if (options.frames && loop.frames >= *options.frames) return false;
  // Input first: the frame's updates read what arrived since the last one.
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) loop.closed = true;
    p.ui->processEvent(e);
    p.input.handleEvent(e, engine.input(), uiAt);
  }
  if (loop.closed) return false;
  Uint64 now = SDL_GetPerformanceCounter();
  double dt = std::clamp(static_cast<double>(now - loop.last) / loop.ticks, 0.0, kMaxFrameSeconds);
  if (fixedStep > 0.0) dt = fixedStep;
  loop.last = now;
  // The ad platform's clock runs on real time (a video plays while the
  // game is frozen); its completion reaches the game between frames.
  ads.advance(dt);
  // --- autoplay ---
  if (bot) {
    bot->beforeFrame();
    if (bot->done()) return false;
  }
  // --- end autoplay ---
  engine.frame(dt);
  ++loop.frames;
  // A scene file that does not load stops the program (status 2).
  return engine.sceneLoadError().empty();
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

int runWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, const Options& options, Autoplay* bot) {
  beginWindowed(window, engine, ads);
  for (;;) {
    Uint64 start = SDL_GetPerformanceCounter();
    if (!stepWindowed(window, engine, ads, options, bot)) break;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / window.loop_->ticks;
    if (spent < kMinFrameSeconds) SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - spent) * 1000.0));
  }
  return endWindowed(window, engine, options);
}

}  // namespace snow
