// Base of the real-window tests: a headless test world plus an SDL2 window
// with the GL renderer and the ImGui layer. openWindow returns false (with
// the reason) where no window can be had, so the test can skip.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/RendererGl.h"
#include "support/TestWorld.h"
#include "ui/UiImGui.h"

namespace snow::test {

class WindowFixture : public ::testing::Test {
 protected:
  bool openWindow(int width, int height, std::string& why) {
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    renderer = RendererGl::open(settings, why);
    if (!renderer) return false;
    ui = UiImGui::open(*renderer, w.log(), why);
    return ui != nullptr;
  }
  // UI before the renderer: ImGui's GL objects live in the renderer's context.
  void closeWindow() {
    ui.reset();
    renderer.reset();
  }

  TestWorld w;
  std::unique_ptr<RendererGl> renderer;
  std::unique_ptr<UiImGui> ui;
};

}  // namespace snow::test
