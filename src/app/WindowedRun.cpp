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
#include "render/ParticleField.h"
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
  ParticleField particles;
  ParticleField::Water water;  // reused each frame
  WindowedRun::WaterFeed waterFeed;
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

void WindowedRun::setWaterFeed(WaterFeed feed) { parts_->waterFeed = std::move(feed); }

namespace {

// One presented frame: the 3D scene, the UI over it, the fade over
// everything, then an optional read-back before the frame is shown.
bool presentFrame(WindowedRun::Parts& p, Engine& engine, bool interact, const std::string& capturePath, Log& log) {
  const std::vector<Component*>& live = engine.liveComponents();
  // The engine's output counts live listeners as they come and go.
  p.audio->setListenerLive(p.audio->audible());
  DrawList list = collectDrawList(live, engine.mainCamera());
  p.water.droplets.clear();
  p.water.splashes.clear();
  if (p.waterFeed) p.waterFeed(p.water.droplets, p.water.splashes);
  p.particles.update(live, static_cast<float>(engine.clock().deltaTime()), p.water, list);
  // The ears are where the eyes are.
  if (list.view.hasCamera) p.audio->placeListener(list.view.position);
  p.renderer->drawScene(list);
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

int runWindowed(WindowedRun& window, Engine& engine, TestAdPlatform& ads, const Options& options, Autoplay* bot) {
  WindowedRun::Parts& p = *window.parts_;
  p.ui->adScreen = [&ads] { return adScreenOf(ads); };
  p.ui->dismissInterstitial = [&ads] { ads.dismissInterstitial(); };
  p.ui->input = &engine.input();
  Log& log = engine.log();
  engine.present = [&] { presentFrame(p, engine, true, {}, log); };
  auto uiAt = [&](float x, float y) { return p.ui->catchesPointer(x, y); };

  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  long frames = 0;
  bool closed = false;
  while (!closed && !engine.system().quitRequested()) {
    if (options.seconds && engine.clock().realTime() + 1e-9 >= *options.seconds) break;
    if (options.frames && frames >= *options.frames) break;
    // Input first: the frame's updates read what arrived since the last one.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) closed = true;
      p.ui->processEvent(e);
      p.input.handleEvent(e, engine.input(), uiAt);
    }
    if (closed) break;
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = std::clamp(static_cast<double>(now - last) / ticks, 0.0, kMaxFrameSeconds);
    last = now;
    // The ad platform's clock runs on real time (a video plays while the
    // game is frozen); its completion reaches the game between frames.
    ads.advance(dt);
    // --- autoplay ---
    if (bot) {
      bot->beforeFrame();
      if (bot->done()) break;
    }
    // --- end autoplay ---
    engine.frame(dt);
    ++frames;
    // A scene file that does not load stops the program (status 2).
    if (!engine.sceneLoadError().empty()) break;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
    if (spent < kMinFrameSeconds) SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - spent) * 1000.0));
  }
  engine.present = nullptr;
  p.ui->adScreen = nullptr;
  p.ui->input = nullptr;
  p.ui->dismissInterstitial = nullptr;

  int status = engine.sceneLoadError().empty() ? 0 : 2;
  if (!options.screenshot.empty()) {
    // The final state drawn once more, without letting the pointer click.
    if (!presentFrame(p, engine, false, options.screenshot, log)) status = std::max(status, 1);
  }
  return status;
}

}  // namespace snow
