// Base of the real-window tests: a headless test world plus an SDL2 window
// with the GL renderer and the ImGui layer. openWindowOrSkip skips the test
// only where this machine has no window to give, and fails it where the
// renderer or the UI layer will not start; SetUp goes on only when `ui` is
// there.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdPlatform.h"
#include "ads/TestAdPlatform.h"
#include "app/FramePresenter.h"
#include "input/SdlInput.h"
#include "render/RendererGl.h"
#include "render/RendererOrSkip.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"
#include "ui/UiImGui.h"

namespace snow::test {

class WindowFixture : public ::testing::Test {
 protected:
  void openWindowOrSkip(int width, int height) {
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    openRendererOrSkip(settings, renderer);
    if (!renderer) return;
    std::string why;
    ui = UiImGui::open(*renderer, w.log(), why);
    if (!ui) FAIL() << why;
    presenter = std::make_unique<FramePresenter>(*renderer, *ui, nullptr);
  }
  // UI before the renderer: ImGui's GL objects live in the renderer's context.
  void closeWindow() {
    presenter.reset();
    ui.reset();
    renderer.reset();
  }

  // Window id of the events a test pushes: the window system's own focus
  // changes (other test windows on the same display) are not the test's.
  static constexpr Uint32 kOwnWindowEvent = 0xF0C05;

  // The queued SDL events through the UI and `input`, as the run loop does.
  void pumpEvents(SdlInput& input) {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_WINDOWEVENT && e.window.windowID != kOwnWindowEvent) continue;
      ui->processEvent(e);
      input.handleEvent(e, w.engine().input(), [this](float x, float y) { return ui->catchesPointer(x, y); });
    }
  }

  // Pixels of two RGBA frames whose colour differs by more than `tolerance`
  // in a channel (alpha aside); frames of two sizes differ everywhere.
  static size_t differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    if (a.size() != b.size()) return a.size() + b.size();
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[i + c]) - int(b[i + c])) > tolerance) {
          ++n;
          break;
        }
    return n;
  }

  TestWorld w;
  std::unique_ptr<RendererGl> renderer;
  std::unique_ptr<UiImGui> ui;
  // The program's own: scene, UI, fade, shown (no sound in these tests).
  std::unique_ptr<FramePresenter> presenter;
};

// A window for the shipped scenes: their behaviours call the ads platform,
// so a test one is installed while the window is open, and let go only
// after the scene's behaviours have let go of it.
class AdsWindowFixture : public WindowFixture {
 protected:
  void openWithAdsOrSkip(int width, int height) {
    AdPlatform::install(&ads);
    GameConstants::resetForNewRun();
    openWindowOrSkip(width, height);
  }
  void TearDown() override {
    closeWindow();
    w.loadJson("Empty", R"({"objects": []})");
    AdPlatform::install(nullptr);
  }
  TestAdPlatform ads;
};

}  // namespace snow::test
