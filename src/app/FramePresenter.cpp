#include "app/FramePresenter.h"

#include "audio/AudioMixer.h"
#include "engine/Engine.h"
#include "platform/PlayerSettings.h"
#include "render/RendererGl.h"
#include "ui/UiImGui.h"
#include "ui/UiLayout.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace snow {

namespace {

// The most of the canvas's pixels the auto scale draws the 3D view at. The
// page's canvas is at the device's full pixel ratio so the UI is sharp; a
// phone's ratio of 3 would draw the scene at 2.25 times the pixels of 2 for
// little a player sees, so the scene stays at ratio 2 at most.
float autoScaleCeiling() {
#ifdef __EMSCRIPTEN__
  constexpr double kMostSceneRatio = 2.0;
  const double ratio = emscripten_get_device_pixel_ratio();
  return ratio > kMostSceneRatio ? static_cast<float>(kMostSceneRatio / ratio) : 1.0f;
#else
  return 1.0f;
#endif
}

}  // namespace

FramePresenter::FramePresenter(RendererGl& renderer, UiImGui& ui, AudioMixer* audio)
    : renderer_(renderer), ui_(ui), audio_(audio) {
  // Every renderer draws as an instance of its shape, culled and detailed
  // on its own. Merged static geometry cost more than it saved: a batch
  // spans a whole ground cell, so its off-screen and far pieces went through
  // the vertex stage at the detail of its nearest one, and the instanced
  // draws already come to about twenty a frame. Side by side on Mesa's
  // llvmpipe at 1280x720, unmerged: level 1 60k to 41k triangles and 2 ms
  // less a frame, level 8 71k to 22k and 1.4 ms, level 10 1.5 ms, the menu
  // the same, and 7 to 8 MB less memory.
  batcher_.options.merge = false;
}

bool FramePresenter::present(Engine& engine, const Pointer& pointer, const Touches& touches, bool interact,
                             Capture* capture) {
  const std::vector<Component*>& live = engine.liveComponents();
  // The engine's output counts live listeners as they come and go.
  if (audio_) audio_->setListenerLive(audio_->audible());
  int w = renderer_.width(), h = renderer_.height();
  // The player's settings, as the settings screen left them: the 3D view's
  // scale (auto follows the frame times), and at low quality half the
  // particles, the fog and the draw distance closer, coarser shapes sooner.
  const float scale = PlayerSettings::resolutionScale == 0
                          ? scaler.scale() * autoScaleCeiling()
                          : static_cast<float>(PlayerSettings::resolutionScale) / 100.0f;
  renderer_.setSceneScale(scale);
  const bool low = PlayerSettings::lowQuality;
  batcher_.options.viewHeight = static_cast<float>(h) * scale;
  batcher_.options.detailBias = low ? 2.0f : 1.0f;
  batcher_.options.drawDistance = low ? 0.6f : 1.0f;
  particles_.density = low ? 0.5f : 1.0f;
  if (engine.liveVersion() != listedVersion_) {
    listedVersion_ = engine.liveVersion();
    uiLive_ = uiComponents(live);
    emitters_ = ParticleField::emittersOf(live);
  }
  batcher_.collect(live, engine.liveVersion(), engine.mainCamera(),
                   h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f, drawList_);
  // Flames, smoke, snow and the water in the air, simulated per drawn frame.
  drawList_.particles.clear();
  water_.droplets.clear();
  water_.splashes.clear();
  if (waterFeed) waterFeed(water_.droplets, water_.splashes);
  particles_.update(emitters_, static_cast<float>(engine.clock().deltaTime()), water_, drawList_);
  // The ears are where the eyes are.
  if (audio_ && drawList_.view.hasCamera) audio_->placeListener(drawList_.view.position);
  // The UI lays the fade in between its layers: the pause panel shows
  // over a transformation's black screen.
  ui_.setFade(engine.fade().amount());
  drawList_.fade = ui_.sceneFade();
  // What the UI paints over opaquely goes unshaded: the whole privacy
  // dialog (more than two fifths of the window) and the menus' buttons, and
  // all of it under a screen faded fully black.
  drawList_.covered = ui_.opaqueRects(uiLive_);
  renderer_.drawScene(drawList_);
#ifdef __EMSCRIPTEN__
  // The 3D view's size in pixels, for the browser tests beside the canvas's.
  EM_ASM({ Module['snowfireSceneSize'] = Array.of($0, $1); }, renderer_.sceneWidth(), renderer_.sceneHeight());
#endif
  ui_.setPointer(pointer);
  ui_.setTouches(touches);
  ui_.draw(uiLive_, interact);
  bool ok = true;
  if (capture) ok = renderer_.readPixels(capture->rgba, capture->width, capture->height);
  renderer_.present();
  return ok;
}

}  // namespace snow
